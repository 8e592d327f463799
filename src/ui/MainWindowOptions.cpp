// The configuration window's life and options: creation, activation, closing, the test
// run, the ICS box and the round-birthday counter.
#include "ui/MainWindow.h"

#include "common/FileSystem.h"
#include "common/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/ShellFolders.h"
#include "platform/Sound.h"
#include "reminder/CommandLine.h"
#include "reminder/ReminderRun.h"
#include "sources/ListFiles.h"
#include "ui/AutostartLogic.h"
#include "ui/TRichEdit.h"
#include "ui/controls/TCheckBox.h"
#include "ui/controls/TRadioGroup.h"
#include "ui/controls/TUpDown.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace wfw {

void TForm1::FormCreate() {
    root = AddBackslash(environment_.dataDir.isEmpty() ? environment_.programDir
                                                       : environment_.dataDir);
    // Without a contacts store the birthday list can still be built from the list file;
    // the phone list says that the store is missing.
    if (!environment_.outlookAvailable())
        Button6->setEnabled(false);
    FindAutostartLink();
}

namespace {

bool IsFile(const QString &path) {
    return IsRegularFile(path);
}

// A caption with the mnemonic on the first letter of word.
QString WithMnemonic(QString caption, const QString &word) {
    const qsizetype at = caption.indexOf(word);
    if (at >= 0)
        caption.insert(at, QLatin1Char('&'));
    return caption;
}

} // namespace

bool TForm1::FindAutostartLink() {
    Button2->setText(WithMnemonic(kAutostartCreateCaption, QStringLiteral("Autostart")));
    Button7->hide();
    Label2->hide();
    const std::optional<AutostartReadBack> entry = FindAutostartEntry(IsFile);
    if (!entry)
        return false;
    CheckBox1->SetChecked(entry->useOutlook);
    CheckBox2->SetChecked(entry->useBirthdayFile);
    CheckBox3->SetChecked(entry->useAppointmentFile);
    CheckBox6->SetChecked(entry->soundOff);
    if (entry->roundBirthdays)
        CheckBox7->SetChecked(*entry->roundBirthdays);
    if (entry->roundBirthdayCounter)
        UpDown1->SetPosition(*entry->roundBirthdayCounter);
    CheckBox4->SetChecked(false); // empties edICS and IcsFileName
    if (entry->icsNotForBirthdays)
        CheckBox5->SetChecked(*entry->icsNotForBirthdays);
    if (entry->icsFileName) {
        edICS->setText(*entry->icsFileName);
        environment_.options.IcsFileName = *entry->icsFileName;
        CheckBox4->SetChecked(true); // the file exists: no dialog
        CheckBox5->show();
    }
    Button2->setText(WithMnemonic(kAutostartChangeCaption, QStringLiteral("Autostart")));
    Button7->show();
    Label2->setText(entry->labelLines.join(QLatin1Char('\n')));
    Label2->show();
    return true;
}

void TForm1::Button2Click(QObject *sender) {
    if (sender == Button2) {
        const AutostartOptions options{
            CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked(),
            CheckBox6->Checked(), CheckBox7->Checked(), UpDown1->Position(),
            CheckBox4->Checked(), CheckBox5->Checked(), edICS->text()};
        const bool created = CreateAutostartEntry(environment_.programFile, root,
                                                  AutostartParameters(options, IsFile));
        environment_.dialogs.ShowMessage(created ? kLinkCreatedText : kLinkFailedText);
    } else if (sender == Button7) {
        DeleteAutostartEntry();
    }
    FindAutostartLink();
}

void TForm1::Button3Click() {
    environment_.dialogs.ShowMessage(
        CreateDesktopLauncher(environment_.programFile, root) ? kLinkCreatedText : kLinkFailedText);
}

void TForm1::FormActivate() {
    MemoHasChanged = false;
    SpeedButton1->hide();
    first = true;
    OldItemIndex = HelpItem;
    // The help is shown even when it was selected already; unsaved edits are dropped.
    RadioGroup1->SetItemIndex(HelpItem);
    RadioGroup1Click();
    LoadedFile.clear();
    if (!environment_.outlookAvailable()) {
        CheckBox1->SetChecked(false);
        CheckBox1->setEnabled(false);
        Button6->hide();
    }
    edICS->setText(environment_.options.IcsFileName);
    PageControl1->setCurrentIndex(0);
}

void TForm1::Button1Click() {
    RunOptions &options = environment_.options;
    const ParseEnvironment parseEnvironment{root,
                                            [](const QString &path) { return IsRegularFile(path); },
                                            environment_.outlookAvailable};
    // With no source ticked there is nothing to test; say so rather than do nothing.
    if (!CheckBox1->Checked() && !CheckBox2->Checked() && !CheckBox3->Checked() &&
        !CheckBox4->Checked()) {
        environment_.dialogs.ShowMessage(kNoSourceNote);
        return;
    }
    // The test uses the chosen ICS file, not what the edit box shows.
    const QString icsFileName = options.IcsFileName;
    if (!CheckTestParameters(CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked(),
                             CheckBox4->Checked(), !CheckBox5->Checked(), !CheckBox6->Checked(),
                             icsFileName,
                             TestRoundBirthdayInterval(CheckBox7->Checked(), UpDown1->Position()),
                             parseEnvironment, options, environment_.dialogs))
        return;
    if (!RunReminder(options, environment_.today(), environment_.dialogs, environment_.sound))
        environment_.dialogs.ShowMessage(
            QStringLiteral("Keine Ereignisse zwischen Vorgestern und Überübermorgen!"));
}

void TForm1::CheckBox4Click() {
    RunOptions &options = environment_.options;
    const auto backHome = qScopeGuard([this] {
        // The file dialog may change the current folder; the folder of the lists is home.
        QDir::setCurrent(root);
    });
    if (!CheckBox4->Checked()) {
        edICS->clear();
        options.IcsFileName.clear();
        return;
    }
    if (QFileInfo(options.IcsFileName).isFile())
        return;
    const ShellFolder documents = ReadShellFolder(QStringLiteral("Personal"));
    const QString picked = environment_.dialogs.OpenFileName(
        QString(), AddBackslash(documents.folder), IcsFileFilter());
    if (!picked.isEmpty())
        options.IcsFileName = QFileInfo(picked).absoluteFilePath();
    if (QFileInfo(options.IcsFileName).isFile()) {
        edICS->setText(options.IcsFileName);
        CheckBox5->show();
    } else {
        CheckBox4->SetChecked(false);
        CheckBox5->hide();
    }
}

void TForm1::CheckBox7Click() {
    UpDown1->SetPosition(CheckBox7->Checked() ? 3 : 0);
}

void TForm1::UpDown1ChangingEx(qint16 newValue, bool &allowChange) {
    CheckBox7->SetChecked(newValue > 0);
    allowChange = true;
}

void TForm1::RadioGroup2Click() {
    const int format = RadioGroup2->ItemIndex();
    RadioGroup4->setVisible(format == 1 || format == 2);
}

void TForm1::RadioGroup3Click() {
    cbEMail->setVisible(RadioGroup3->ItemIndex() == 1);
}

void TForm1::Button6Click() {
    if (!environment_.outlookAvailable()) {
        environment_.dialogs.ShowMessage(
            QStringLiteral("Outlook ist nicht oder nicht korrekt installiert!"));
        return;
    }
    if (ShowGenderWindow)
        ShowGenderWindow();
}

void TForm1::Button8Click() {
    close();
}

void TForm1::FormClose() {
    const QString question = MemoHasChanged ? CloseQuestion(OldItemIndex) : QString();
    if (!question.isEmpty()) {
        switch (environment_.dialogs.Ask(question)) {
        case Answer::Yes:
            // A failed save keeps the window open, so that the edits are not lost.
            closeRefused_ = true;
            SaveItem(OldItemIndex);
            closeRefused_ = false;
            break;
        case Answer::No:
            MemoHasChanged = false;
            SpeedButton1->hide();
            break;
        case Answer::Cancel:
            closeRefused_ = true; // dismissed: the window stays open with the edits
            return;
        }
    }
    if (environment_.options.UseAppointmentFile)
        PurgeExpiredAppointments(root, environment_.today());
}

} // namespace wfw
