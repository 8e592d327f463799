// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration window's life and options: creation, activation, closing, the test
// run, the ICS box and the round-birthday counter.
#include "ui/MainWindow.h"

#include "common/FileSystem.h"
#include "common/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/ShellFolders.h"
#include "platform/Sound.h"
#include "platform/SystemdUnits.h"
#include "reminder/CommandLine.h"
#include "reminder/ListCheckRun.h"
#include "reminder/ReminderRun.h"
#include "sources/ListFiles.h"
#include "ui/AutostartLogic.h"
#include "ui/DailyReminderLogic.h"
#include "ui/RichTextEditor.h"
#include "ui/WindowMessages.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/UpDownCounter.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace wfw {

// The data folder wins when one is set, otherwise the program folder serves. The trailing slash is
// part of root's form, and the list checks, the autostart entry, the launcher and the purge on
// closing are all handed it.
void MainWindow::onCreated() {
    root = WithTrailingSlash(environment_.dataDir.isEmpty() ? environment_.programDir
                                                            : environment_.dataDir);
}

// Runs once, from the first onActivated. The daily box first gets a default, ticked exactly when a
// user manager exists. FindAutostartLink then replaces that default with the real state if it
// finds an entry or a timer, so it has to come last.
void MainWindow::ReadDesktopState() {
    // Asked when the window first shows, not while it is made: the systemd user manager and
    // the autostart entry answer while the desktop maps the window.
    // The daily timer needs a systemd user manager; without one the login alone reminds.
    userManager_ = HasUserManager();
    dailyReminderBox->SetChecked(userManager_);
    dailyReminderBox->setEnabled(userManager_);
    dailyReminderHint->setVisible(!userManager_);
    if (!userManager_) {
        dailyReminderBox->setToolTip(kNoUserManagerHint);
        dailyReminderBox->setAccessibleDescription(kNoUserManagerHint);
    }
    FindAutostartLink();
}

namespace {

// Gives the autostart functions a plain function to pass as their file test.
bool IsFile(const QString &path) {
    return IsRegularFile(path);
}

// A caption with the mnemonic on the first letter of word.
QString WithMnemonic(QString caption, const QString &word) {
    // The first match counts, and case matters. With the word "Autostart", "Create Autostart" has
    // its match at 7 and becomes "Create &Autostart". A caption without the word comes back
    // unchanged.
    const qsizetype at = caption.indexOf(word);
    if (at >= 0)
        caption.insert(at, QLatin1Char('&'));
    return caption;
}

} // namespace

// Brings the window in line with the autostart entry and the daily timer as they are now. It first
// resets the button and label to the state without an entry, then builds up from what it finds.
// The result is true only for an entry; a timer alone gives false, although the delete button is
// shown for it.
bool MainWindow::FindAutostartLink() {
    autostartButton->setText(WithMnemonic(kAutostartCreateCaption, QStringLiteral("Autostart")));
    deleteAutostartButton->hide();
    autostartSettingsLabel->hide();
    const bool timer = DailyTimerExists();
    const std::optional<DailyCommand> service = timer ? ReadDailyService() : std::nullopt;
    const std::optional<AutostartReadBack> entry = FindAutostartEntry(IsFile);
    if (!entry) {
        // A timer without an entry: shown, so that "löschen" can remove it.
        if (timer) {
            dailyReminderBox->SetChecked(true);
            deleteAutostartButton->show();
            autostartSettingsLabel->setText(
                DailyReminderLabelLines(true, service, {}).join(QLatin1Char('\n')));
            autostartSettingsLabel->show();
        }
        // Without an entry the source, sound and birthday boxes keep their ticks. With no timer
        // either, the daily box also stays as it was.
        return false;
    }
    dailyReminderBox->SetChecked(timer);
    useOutlookBox->SetChecked(entry->useOutlook);
    useBirthdayFileBox->SetChecked(entry->useBirthdayFile);
    useAppointmentFileBox->SetChecked(entry->useAppointmentFile);
    soundOffBox->SetChecked(entry->soundOff);
    // A value the entry does not carry leaves its control alone. The box goes before the counter
    // because ticking it can run onRoundBirthdaysClicked, which sets 3. A stored 5 would be lost
    // if it were applied first.
    if (entry->roundBirthdays)
        roundBirthdaysBox->SetChecked(*entry->roundBirthdays);
    if (entry->roundBirthdayCounter)
        roundBirthdaysCounter->SetPosition(*entry->roundBirthdayCounter);
    useIcsFileBox->SetChecked(false); // empties icsFileEdit and IcsFileName
    if (entry->icsNotForBirthdays)
        icsNotForBirthdaysBox->SetChecked(*entry->icsNotForBirthdays);
    if (entry->icsFileName) {
        icsFileEdit->setText(*entry->icsFileName);
        // Must be set before the tick below: onUseIcsFileClicked tests this name, not the edit
        // field, and would open the file dialog if it named no file. That handler then returns
        // early without showing icsNotForBirthdaysBox, so it is shown here.
        environment_.options.IcsFileName = *entry->icsFileName;
        useIcsFileBox->SetChecked(true); // the file exists: no dialog
        icsNotForBirthdaysBox->show();
    }
    autostartButton->setText(WithMnemonic(kAutostartChangeCaption, QStringLiteral("Autostart")));
    deleteAutostartButton->show();
    // The label's third line is the entry's parameter text.
    autostartSettingsLabel->setText(
        (entry->labelLines + DailyReminderLabelLines(timer, service, entry->labelLines.value(2)))
            .join(QLatin1Char('\n')));
    autostartSettingsLabel->show();
    return true;
}

// Writes the entry from the current ticks, then the timer, and gathers the outcome, warnings and
// timer problems into one message. A timer problem does not undo the entry.
void MainWindow::onAutostartClicked() {
    const AutostartOptions options{useOutlookBox->Checked(),
                                   useBirthdayFileBox->Checked(),
                                   useAppointmentFileBox->Checked(),
                                   soundOffBox->Checked(),
                                   roundBirthdaysBox->Checked(),
                                   roundBirthdaysCounter->Position(),
                                   useIcsFileBox->Checked(),
                                   icsNotForBirthdaysBox->Checked(),
                                   icsFileEdit->text()};
    // One parameter list feeds both the entry and, through DailyParameters, the timer, so the two
    // start from the same choices.
    const QStringList parameters = AutostartParameters(options, IsFile);
    const bool created = CreateAutostartEntry(environment_.programFile, root, parameters);
    QString text = created ? kLinkCreatedText : kLinkFailedText;
    // What the next login would miss, said now rather than then.
    if (created) {
        const MissingSourceFiles missing = FindMissingSourceFiles(options, root, IsFile);
        for (const QString &file : missing.listFiles)
            text += QStringLiteral("\r\n\r\n") + kListFileMissingWarning.arg(file);
        if (!missing.icsFile.isEmpty())
            text += QStringLiteral("\r\n\r\n") + kIcsFileMissingWarning.arg(missing.icsFile);
    }
    // The timer goes with the entry; without a user manager it is left as it is.
    if (created && userManager_) {
        // An unticked box removes the timer rather than leaving an earlier one running. Either
        // call reports success as an empty string.
        const bool daily = dailyReminderBox->Checked();
        const QString problem =
            daily ? InstallDailyTimer({environment_.programFile, root, DailyParameters(parameters)})
                  : RemoveDailyTimer();
        if (!problem.isEmpty())
            text += QStringLiteral("\r\n\r\n") +
                    (daily ? kDailyNotInstalledText : kDailyNotRemovedText) +
                    QStringLiteral("\r\n") + problem;
    }
    environment_.dialogs.ShowMessage(text);
    // Reads the state back, so the window shows what was really stored even when a step failed.
    FindAutostartLink();
}

void MainWindow::onDeleteAutostartClicked() {
    // Both facts are taken before anything is deleted; afterwards the message could no longer tell
    // what had been there.
    const bool hadEntry = FindAutostartEntry(IsFile).has_value();
    const bool hadTimer = DailyTimerExists();
    DeleteAutostartEntry();
    // Removal is tried even when no timer was found. A problem takes the place of the deletion
    // note. Otherwise the note names what existed: two lines for entry and timer, one line for
    // either alone, and no message when there was neither.
    if (const QString problem = RemoveDailyTimer(); !problem.isEmpty())
        environment_.dialogs.ShowMessage(kDailyNotRemovedText + QStringLiteral("\r\n") + problem,
                                         MessageKind::Error);
    else if (hadEntry || hadTimer)
        environment_.dialogs.ShowMessage(hadEntry && hadTimer
                                             ? kAutostartDeletedNote + QStringLiteral("\r\n") +
                                                   kDailyTimerDeletedLine
                                         : hadEntry ? kAutostartDeletedNote
                                                    : kDailyTimerDeletedLine);
    FindAutostartLink();
}

void MainWindow::onDesktopIconClicked() {
    const LauncherResult launcher = CreateDesktopLauncher(environment_.programFile, root);
    if (launcher.created)
        environment_.dialogs.ShowMessage(kLinkCreatedText + QStringLiteral("\r\n\r\n") +
                                         kLauncherPlacedLine.arg(launcher.file));
    else
        environment_.dialogs.ShowMessage(
            kLinkFailedText + QStringLiteral("\r\n\r\n") + launcher.problem, MessageKind::Error);
}

void MainWindow::onActivated() {
    // The flag is set before the read, so an activation that arrives during it does not start a
    // second one. Everything below is repeated on each activation.
    if (!desktopStateRead_) {
        desktopStateRead_ = true;
        ReadDesktopState();
    }
    editsUnsaved = false;
    saveButton->hide();
    shownItem = HelpItem;
    // The help is shown even when it was selected already; unsaved edits are dropped.
    dataItemGroup->SetItemIndex(HelpItem);
    onDataItemClicked();
    shownListFile.clear();
    // Comes after ReadDesktopState, which may tick this box from the autostart entry; without
    // Outlook that tick must not stand.
    if (!environment_.outlookAvailable()) {
        useOutlookBox->SetChecked(false);
        useOutlookBox->setEnabled(false);
        genderButton->hide();
    }
    icsFileEdit->setText(environment_.options.IcsFileName);
    pages->setCurrentIndex(0);
}

void MainWindow::onTestClicked() {
    // A reference to the window's shared options, not a copy: what the test run changes stays in
    // force afterwards, for instance for the purge in onClosing.
    RunOptions &options = environment_.options;
    const ParseEnvironment parseEnvironment{root,
                                            [](const QString &path) { return IsRegularFile(path); },
                                            environment_.outlookAvailable};
    // With no source ticked there is nothing to test; say so rather than do nothing.
    if (!useOutlookBox->Checked() && !useBirthdayFileBox->Checked() &&
        !useAppointmentFileBox->Checked() && !useIcsFileBox->Checked()) {
        environment_.dialogs.ShowMessage(kNoSourceNote);
        return;
    }
    // The ICS file is what the field shows, picked or typed, as for the autostart entry.
    const QString icsFileName = icsFileEdit->text();
    options.IcsFileName = icsFileName;
    // Two boxes are worded as negatives while the arguments are positive, hence the two "!": a
    // ticked soundOffBox passes false. A false result ends the test here without a further
    // message.
    if (!CheckTestParameters(useOutlookBox->Checked(), useBirthdayFileBox->Checked(),
                             useAppointmentFileBox->Checked(), useIcsFileBox->Checked(),
                             !icsNotForBirthdaysBox->Checked(), !soundOffBox->Checked(),
                             icsFileName,
                             TestRoundBirthdayInterval(roundBirthdaysBox->Checked(),
                                                       roundBirthdaysCounter->Position()),
                             parseEnvironment, options, environment_.dialogs))
        return;
    // Under the reminder, one line when the ticked lists hold entries that never remind.
    const QString checkLine = TestRunCheckLine(options);
    // A false result means no reminder was due. The check line goes into the call for the one case
    // and is appended to the note for the other, so it is not lost either way.
    if (!RunReminder(options, environment_.today(), environment_.dialogs, environment_.sound, {},
                     nullptr, checkLine))
        environment_.dialogs.ShowMessage(checkLine.isEmpty()
                                             ? window_messages::kNothingDueNote
                                             : window_messages::kNothingDueNote +
                                                   QStringLiteral("\r\n\r\n") + checkLine);
}

void MainWindow::onUseIcsFileClicked() {
    RunOptions &options = environment_.options;
    // The guard covers each return below, the early ones included.
    const auto backHome = qScopeGuard([this] {
        // The file dialog may change the current folder; the folder of the lists is home.
        QDir::setCurrent(root);
    });
    if (!useIcsFileBox->Checked()) {
        icsFileEdit->clear();
        options.IcsFileName.clear();
        return;
    }
    // A name that already points to a file is kept without asking. FindAutostartLink relies on
    // this when it ticks the box.
    if (QFileInfo(options.IcsFileName).isFile())
        return;
    const ShellFolder documents = ReadShellFolder(QStringLiteral("Personal"));
    const QString picked = environment_.dialogs.OpenFileName(
        QString(), WithTrailingSlash(documents.folder), IcsFileFilter());
    if (!picked.isEmpty())
        options.IcsFileName = QFileInfo(picked).absoluteFilePath();
    // Tests the name again instead of the dialog's answer. After a cancelled dialog the old name
    // is still there, and as it already failed the test above, the tick is taken back.
    if (QFileInfo(options.IcsFileName).isFile()) {
        icsFileEdit->setText(options.IcsFileName);
        icsNotForBirthdaysBox->show();
    } else {
        useIcsFileBox->SetChecked(false);
        icsNotForBirthdaysBox->hide();
    }
}

void MainWindow::onIcsFileEdited(const QString &text) {
    environment_.options.IcsFileName = text;
}

void MainWindow::onRoundBirthdaysClicked() {
    // Ticking proposes 3, and 0 stands for off. This matches onRoundBirthdaysCounterChanging,
    // where a value above 0 means ticked.
    roundBirthdaysCounter->SetPosition(roundBirthdaysBox->Checked() ? 3 : 0);
}

void MainWindow::onRoundBirthdaysCounterChanging(qint16 newValue, bool &allowChange) {
    // Works on the value about to be set, not the current one: stepping from 1 to 0 unticks the
    // box. No change is refused.
    roundBirthdaysBox->SetChecked(newValue > 0);
    allowChange = true;
}

void MainWindow::onListFormatClicked() {
    const int format = listFormatGroup->ItemIndex();
    // The column choice belongs to formats 1 and 2; with another index, such as 0, it is hidden.
    columnsGroup->setVisible(format == 1 || format == 2);
}

void MainWindow::onListKindClicked() {
    withEmailBox->setVisible(listKindGroup->ItemIndex() == 1);
}

void MainWindow::onGenderClicked() {
    // Asked again at the click, because onActivated hid the button according to the answer at that
    // time.
    if (!environment_.outlookAvailable()) {
        environment_.dialogs.ShowMessage(window_messages::kOutlookMissing);
        return;
    }
    // The window is opened through a callable that may be unset; the click then does nothing.
    if (ShowGenderWindow)
        ShowGenderWindow();
}

void MainWindow::onQuitClicked() {
    close();
}

// Reports through closeRefused_ whether the window must stay open. No question is put when there
// are no unsaved edits or CloseQuestion has no text for the shown item.
void MainWindow::onClosing() {
    const QString question = editsUnsaved ? CloseQuestion(shownItem) : QString();
    if (!question.isEmpty()) {
        switch (environment_.dialogs.Ask(question)) {
        case Answer::Yes:
            // A failed save keeps the window open, so that the edits are not lost.
            closeRefused_ = true;
            // The reset below is reached only when SaveItem returns normally. If it throws,
            // closeRefused_ stays true and the purge is skipped.
            SaveItem(shownItem);
            closeRefused_ = false;
            break;
        case Answer::No:
            // The edits count as dropped from here on, so another closing attempt does not ask
            // about them again.
            editsUnsaved = false;
            saveButton->hide();
            break;
        case Answer::Cancel:
            closeRefused_ = true; // dismissed: the window stays open with the edits
            return;
        }
    }
    // Runs after the question is settled, so a save comes before the purge. Cancel has already
    // returned and leaves the appointments untouched.
    if (environment_.options.UseAppointmentFile)
        PurgeExpiredAppointments(root, environment_.today());
}

} // namespace wfw
