// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration window's options, test run, activation and closing.
#include "main_window_fixture.h"

#include "ui/DataViewLogic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

namespace wfw {
namespace {

// Clicks through the window's options and compares three things: the controls, the RunOptions the
// window was given and the messages caught by the scripted dialogs. The fixture fixes today as
// 14.12.2025, so this entry is a birthday due today, while dates such as 01.06. stay silent.
// Options and list files are mostly set before Open. Answers are queued before the click that asks
// for them, because the dialogs are answered during that click. Messages pile up over a test, so
// later runs look at a higher count or clear the list first.
const QByteArray kBirthdayToday = "; Freunde\r\n14.12.1980 Herr Max Mustermann\r\n";

TEST_F(MainWindowTest, OpensWithItsControlsAndTexts) {
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wiegenfestwacht"));
    EXPECT_FALSE(form->windowIcon().isNull());
    // Inside the screen's free area (the offscreen screen is smaller than the full size).
    const QRect area = form->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(form->frameGeometry()))
        << form->frameGeometry().width() << "x" << form->frameGeometry().height();
    EXPECT_EQ(Control<QAbstractButton>("roundBirthdaysBox")->text(),
              QStringLiteral("Ankündigung runder Geburtstage"));
    auto *page = Control<QTabWidget>("pages");
    EXPECT_EQ(page->tabText(0), QStringLiteral("Test und Installation"));
    EXPECT_EQ(page->tabText(1), QStringLiteral("Daten und Listen"));
    EXPECT_EQ(Control<QLabel>("roundBirthdaysLabel")->text(),
              QStringLiteral(" 2 Monate vorher aller"));
    EXPECT_EQ(Control<QLineEdit>("roundBirthdaysEdit")->text(), QStringLiteral("3"));
    EXPECT_EQ(Control<RadioGroup>("dataItemGroup")->Item(2), QStringLiteral("Termine editieren"));
    // No list kind is chosen at the start, which a radio group reports as -1, whereas the list
    // format starts on its first item.
    EXPECT_EQ(Selected("listKindGroup"), -1);
    EXPECT_EQ(Selected("listFormatGroup"), 0);
    EXPECT_FALSE(Shown("icsNotForBirthdaysBox"));
    EXPECT_FALSE(Shown("deleteAutostartButton"));
    EXPECT_FALSE(Shown("autostartSettingsLabel"));
    // Pictures for the tool buttons, from the icon theme or the program's own, once their
    // page is shown.
    page->setCurrentIndex(1);
    // The loop needs page 1 in front, because the pictures are set when the page is shown. Page 0
    // returns afterwards, as the window had it at opening.
    for (const char *button : {"saveButton", "copyButton", "printButton"})
        EXPECT_FALSE(Control<QAbstractButton>(button)->icon().pixmap(22).isNull()) << button;
    page->setCurrentIndex(0);
    // Two thirds for the editor.
    EXPECT_EQ(Control("viewPanel")->width(),
              LeftPanelWidth(form->frameGeometry().width(), form->width()));
}

TEST_F(MainWindowTest, ResizingTo1000PixelsKeepsThePagesWide) {
    Open();
    // 1000 pixels outer width, borders included.
    const int borders = form->frameGeometry().width() - form->width();
    // resize() sets the size without borders, so they are taken off to reach 1000 pixels outside.
    form->resize(1000 - borders, 700);
    // Two thirds (666) would leave the pages less than 390 pixels.
    EXPECT_EQ(Control("viewPanel")->width(), 605);
    EXPECT_EQ(Control("pages")->width(),
              395 - borders - Control<QSplitter>("splitter")->handleWidth());
}

TEST_F(MainWindowTest, OutlookUnavailableGreysItsControls) {
    outlook = false;
    Open();
    EXPECT_FALSE(Control<QAbstractButton>("useOutlookBox")->isChecked());
    EXPECT_FALSE(Control("useOutlookBox")->isEnabled());
    EXPECT_FALSE(Shown("genderButton"));
    EXPECT_TRUE(Control("createListButton")->isEnabled()); // the birthday list needs no store
}

TEST_F(MainWindowTest, GenderButtonTellsWhenTheStoreHasGoneSinceOpening) {
    Open();
    // The window's callback reads this member at the time of the call, so the change is seen after
    // opening. The button is still shown from the opening, and its click has to ask again.
    outlook = false;
    Click("genderButton");
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("Outlook ist nicht oder nicht korrekt installiert!")});
}

TEST_F(MainWindowTest, ActivationShowsTheHelpAndDropsEdits) {
    WriteFile(QStringLiteral("Termine.dat"), "01.05.0000 Kampftag\r\n");
    Open();
    Select("dataItemGroup", AppointmentFileItem);
    Type(QStringLiteral("x"));
    // Leaves the first page, so that the index 0 checked below shows that activation brought it
    // back.
    Control<QTabWidget>("pages")->setCurrentIndex(1);
    ASSERT_TRUE(form->editsUnsaved);

    // Another window of the program hands the activation back to this one.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(Selected("dataItemGroup"), HelpItem);
    EXPECT_EQ(form->shownItem, HelpItem);
    EXPECT_FALSE(Shown("saveButton"));
    // Going back to the help also clears the remembered list file, and the file on disk keeps its
    // old bytes: the typed x is dropped without a question.
    EXPECT_TRUE(form->shownListFile.isEmpty());
    EXPECT_EQ(Control<QTabWidget>("pages")->currentIndex(), 0);
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), "01.05.0000 Kampftag\r\n");
}

TEST_F(MainWindowTest, RoundBirthdayCounterAndBoxFollowEachOther) {
    Open();
    auto *counter = Control<QLineEdit>("roundBirthdaysEdit");
    Tick("roundBirthdaysBox", false);
    EXPECT_EQ(counter->text(), QStringLiteral("0"));
    Tick("roundBirthdaysBox", true);
    EXPECT_EQ(counter->text(), QStringLiteral("3"));

    // Brings the counter to 0. Stepping up from there ticks the box too, but must land on 1 and
    // not on the 3 that a click on the box brings.
    Tick("roundBirthdaysBox", false);
    StepCounter(+1); // from 0: ticks the box; the step lands on 1
    EXPECT_TRUE(Control<QAbstractButton>("roundBirthdaysBox")->isChecked());
    EXPECT_EQ(counter->text(), QStringLiteral("1"));
    StepCounter(-1); // down to 0: unticks
    EXPECT_FALSE(Control<QAbstractButton>("roundBirthdaysBox")->isChecked());
    EXPECT_EQ(counter->text(), QStringLiteral("0"));
    StepCounter(-1); // below the range: nothing
    EXPECT_EQ(counter->text(), QStringLiteral("0"));
}

TEST_F(MainWindowTest, TestWithNothingDueSaysSo) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "01.06.1980 Herr Max Mustermann\r\n");
    outlook = false;
    Open();
    // The test writes no Termine.dat, so this source is switched off; a missing list file would
    // bring a message of its own.
    Tick("useAppointmentFileBox", false);
    Tick("roundBirthdaysBox", false);
    Control<UpDownCounter>("roundBirthdaysCounter")
        ->setValue(5); // typed in: the box stays unticked
    Click("testButton");
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                              "Keine Ereignisse zwischen Vorgestern und Überübermorgen!")});
    // The unticked box decides, not the counter: its 5 is passed on as interval 0.
    EXPECT_EQ(options.RoundBirthdayInterval, 0);
    EXPECT_TRUE(options.UseBirthdayFile);
    EXPECT_FALSE(options.UseAppointmentFile);
    EXPECT_EQ(silent.waves + silent.beeps, 0);
}

TEST_F(MainWindowTest, TestWithNoSourceTickedSaysSo) {
    // With Outlook unavailable its box is off, so unticking the two list files below leaves the
    // run without a source.
    outlook = false;
    Open();
    Tick("useBirthdayFileBox", false);
    Tick("useAppointmentFileBox", false);
    Click("testButton");
    EXPECT_EQ(Messages(), QStringList{kNoSourceNote});
}

TEST_F(MainWindowTest, TestRemindsAsAtLogin) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdayToday);
    outlook = false;
    Open();
    Tick("useAppointmentFileBox", false);
    // The box works the other way round from the option: ticked means SoundOn is false.
    Tick("soundOffBox", true); // no sound
    Click("testButton");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Max Mustermann")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Geburtstage stehen an:")));
    EXPECT_FALSE(options.SoundOn);
    // The run passes the counter's value on to the options; nobody touched it here, so it is the 3
    // shown at opening.
    EXPECT_EQ(options.RoundBirthdayInterval, 3);
}

TEST_F(MainWindowTest, TestWithAMissingListFileReportsAndStops) {
    outlook = false;
    Open();
    Tick("useAppointmentFileBox", false);
    Click("testButton");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Wiegenfestwacht.dat")));
    // The run stops at the missing file. A note that nothing is due would be misleading when the
    // list could not be read.
    EXPECT_FALSE(dialogs.messages[0].text.contains(QStringLiteral("Keine Ereignisse")));
}

TEST_F(MainWindowTest, ErrorOfATestRunIsShownAndTheWindowStays) {
    // A list file that is there but cannot be read (the first page of a process's memory
    // never can): the reader's error reaches the window's guard.
    const QString list = root + QStringLiteral("Wiegenfestwacht.dat");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), list));
    outlook = false;
    Open();
    Tick("useAppointmentFileBox", false);
    Click("testButton");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Wiegenfestwacht.dat")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(form->isVisible());
    // The window goes on working.
    QFile::remove(list);
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdayToday);
    Click("testButton");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("Max Mustermann")));
}

TEST_F(MainWindowTest, TestUsesTheIcsFileTheFieldShows) {
    WriteFile(QStringLiteral("k.ics"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    outlook = false;
    // Set before opening, so that the window starts with a known file and ticking the box need not
    // ask for one.
    options.IcsFileName = root + QStringLiteral("k.ics");
    Open();
    Tick("useBirthdayFileBox", false);
    Tick("useAppointmentFileBox", false);
    Tick("useIcsFileBox", true); // the file exists: no dialog
    EXPECT_EQ(dialogs.fileDialogFolders.size(), 0);

    // A typed name is the file, and a missing one is named.
    auto *field = Control<QLineEdit>("icsFileEdit");
    // With the old name selected, the first typed character replaces it. The option follows the
    // typing at once, before a run is started.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("/gibt/es/nicht.ics"));
    EXPECT_EQ(options.IcsFileName, QStringLiteral("/gibt/es/nicht.ics"));
    Click("testButton");
    // The box was ticked, yet the run leaves UseIcs off because the named file is missing. The
    // second run, with an existing file, turns it on.
    EXPECT_FALSE(options.UseIcs);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(
        Messages()[0].contains(QStringLiteral("ICS-Datei /gibt/es/nicht.ics nicht gefunden!")))
        << Messages()[0].toStdString();
    // Emptied so that the comparison at the end sees the messages of the second run alone.
    dialogs.messages.clear();

    field->setText(root + QStringLiteral("k.ics"));
    Click("testButton");
    EXPECT_TRUE(options.UseIcs);
    EXPECT_FALSE(options.IcsForBirthdays); // "nicht für Geburtstage" is ticked
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                              "Keine Ereignisse zwischen Vorgestern und Überübermorgen!")});
}

TEST_F(MainWindowTest, IcsBoxAsksForAFileInTheDocumentsFolder) {
    UseDocumentsFolder();
    WriteFile(QStringLiteral("Kalender.ICS"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    Open();

    // Ticking opens the file dialog at once, so the answer is queued first.
    dialogs.fileAnswers.push_back(root + QStringLiteral("Kalender.ICS"));
    Tick("useIcsFileBox", true);
    ASSERT_EQ(dialogs.fileDialogFolders.size(), 1);
    EXPECT_EQ(dialogs.fileDialogFolders[0], folder.path() + QStringLiteral("/Dokumente/"));
    EXPECT_EQ(Control<QLineEdit>("icsFileEdit")->text(), root + QStringLiteral("Kalender.ICS"));
    EXPECT_EQ(options.IcsFileName, root + QStringLiteral("Kalender.ICS"));
    EXPECT_TRUE(Shown("icsNotForBirthdaysBox"));
    // Choosing a file must leave the program folder as the current directory.
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), root);

    // Unticking empties both; ticking again asks again, and cancelling unticks.
    Tick("useIcsFileBox", false);
    EXPECT_TRUE(Control<QLineEdit>("icsFileEdit")->text().isEmpty());
    EXPECT_TRUE(options.IcsFileName.isEmpty());
    // The one queued answer was used up by the first dialog, so this one ends as cancelled: the
    // box goes back to unticked and the option stays empty.
    Tick("useIcsFileBox", true);
    EXPECT_EQ(dialogs.fileDialogFolders.size(), 2);
    EXPECT_FALSE(Control<QAbstractButton>("useIcsFileBox")->isChecked());
    EXPECT_FALSE(Shown("icsNotForBirthdaysBox"));
    EXPECT_TRUE(options.IcsFileName.isEmpty());
}

TEST(IcsFileFilter, ReadsPlainlyAndTakesEveryCaseOfTheExtension) {
    // The dialog matches the patterns in the last parentheses and shows what stands before.
    const QString filter = IcsFileFilter();
    // The readable part has parentheses of its own, in "(*.ics)", so the split is made at the last
    // opening one. What follows, less the closing parenthesis, is the pattern.
    const qsizetype last = filter.lastIndexOf(QLatin1Char('('));
    EXPECT_EQ(filter.left(last).trimmed(), QStringLiteral("Kalenderdateien (*.ics)"));
    const QString pattern = filter.mid(last + 1).chopped(1);
    // The converted expression is anchored at both ends, so d.icsx fails although it begins like a
    // match.
    const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(pattern));
    for (const char *name : {"a.ics", "B.ICS", "c.Ics"})
        EXPECT_TRUE(glob.match(QString::fromLatin1(name)).hasMatch()) << name;
    EXPECT_FALSE(glob.match(QStringLiteral("d.icsx")).hasMatch());
}

TEST_F(MainWindowTest, ListOptionsShowTheirExtraControls) {
    Open();
    Select("listKindGroup", 1);
    EXPECT_TRUE(Shown("withEmailBox"));
    Select("listKindGroup", 0);
    EXPECT_FALSE(Shown("withEmailBox"));
    // Format 0 comes last to show that the column choice disappears again after having been shown.
    for (int format : {1, 2, 0}) {
        Select("listFormatGroup", format);
        EXPECT_EQ(Shown("columnsGroup"), format != 0) << format;
    }
}

TEST_F(MainWindowTest, ClosingAsksOnceAndPurges) {
    // Measured against 14.12.2025, 01.12.2025 has passed and 15.12.2025 is still to come. The
    // entry of 01.05. names no year beyond 0000 and is kept.
    WriteFile(QStringLiteral("Termine.dat"),
              "01.05.0000 Kampftag\r\n01.12.2025 @Arzt\r\n15.12.2025 @Zahnarzt\r\n");
    outlook = false;
    Open();
    Tick("useBirthdayFileBox", false);
    Click("testButton"); // the test sets UseAppointmentFile
    ASSERT_TRUE(options.UseAppointmentFile);
    Select("dataItemGroup", AppointmentFileItem);
    Type(QStringLiteral("ä"));
    // Emptied so that the comparison below counts the questions of closing alone; it expects
    // exactly one.
    dialogs.questions.clear();
    dialogs.answers = {Answer::No};
    Control<QTabWidget>("pages")->setCurrentIndex(0);
    Click("quitButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("Möchten Sie die Änderungen an Termine.dat speichern?")});
    // Not saved, but the expired one-time appointment is gone.
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")),
              "01.05.0000 Kampftag\r\n15.12.2025 @Zahnarzt\r\n");
}

TEST_F(MainWindowTest, ClosingWithYesSavesTheListFile) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "01.06.1980 Herr A\r\n");
    Open();
    Select("dataItemGroup", BirthdayFileItem);
    Type(QStringLiteral("ö"));
    dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(form->close());
    // The typed letter stands on a line of its own because Type goes behind the final break.
    // Saving ends that line with CR LF too and writes the umlaut as UTF-8.
    EXPECT_EQ(ReadFile(QStringLiteral("Wiegenfestwacht.dat")),
              QStringLiteral("01.06.1980 Herr A\r\nö\r\n").toUtf8());
}

} // namespace
} // namespace wfw
