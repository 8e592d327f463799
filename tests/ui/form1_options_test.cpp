// The configuration window's options, test run, activation and closing.
#include "Form1Fixture.h"

#include "ui/DataViewLogic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace wfw {
namespace {

// The birthday falls inside the span of days a test run looks at, so Button1Click has one thing to
// report. The 01.06. entry of the test with nothing due lies outside that span.
const QByteArray kBirthdayToday = "; Freunde\r\n14.12.1980 Herr Max Mustermann\r\n";

TEST_F(Form1Test, OpensWithTheDesignedControlsAndTexts) {
    Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wiegenfestwacht"));
    EXPECT_EQ(form->size(), QSize(1413, 854));
    EXPECT_FALSE(form->windowIcon().isNull());
    auto *check = form->findChild<TCheckBox *>(QStringLiteral("CheckBox7"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Ankündigung runder Geburtstage"));
    auto *page = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tabText(0), QStringLiteral("Test und Installation"));
    EXPECT_EQ(page->tabText(1), QStringLiteral("Daten und Listen"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label3"))->text(),
              QStringLiteral(" 2 Monate vorher aller"));
    EXPECT_EQ(form->edICS->geometry(), QRect(21, 120, 279, 21));
    EXPECT_EQ(form->RadioGroup1->Item(2), QStringLiteral("Termine editieren"));
    // -1 means that no item is chosen, while RadioGroup2 starts on its first one.
    EXPECT_EQ(form->RadioGroup3->ItemIndex(), -1);
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), 0);
    // isHidden() asks whether the control itself was hidden. isVisible() would also be false for a
    // control that merely sits on a tab page not in front.
    EXPECT_TRUE(form->CheckBox5->isHidden());
    EXPECT_TRUE(form->Button7->isHidden());
    EXPECT_TRUE(form->Label2->isHidden());
    // FormResize: two thirds for the editor, the buttons 10 pixels from the right.
    EXPECT_EQ(form->Panel1->width(), LeftPanelWidth(form->frameGeometry().width(), 1413));
    // QRect::right() is left + width - 1, so the outer edge is right() + 1: a button at 100 with
    // width 50 has right() 149 and ends at 150.
    EXPECT_EQ(form->Button1->geometry().right() + 1, form->GroupBox2->width() - 10);
}

TEST_F(Form1Test, ResizingTo1000PixelsKeepsThePagesWide) {
    Open();
    // 1000 pixels outer width, borders included.
    const int borders = form->frameGeometry().width() - form->width();
    // resize() sets the size without the frame, so the borders are taken off first to get 1000
    // pixels outside.
    form->resize(1000 - borders, 854);
    // Two thirds (666) would leave the pages less than 390 pixels.
    EXPECT_EQ(form->Panel1->width(), 605);
    // The left panel is worked out from the outer width, the pages get what is left of the inner
    // one: (1000 - borders) - 605. With borders of 2 that is 998 - 605 = 393.
    EXPECT_EQ(form->PageControl1->width(), 395 - borders);
    EXPECT_EQ(form->SpeedButton4->geometry().right() + 1, form->GroupBox3->width() - 10);
}

TEST_F(Form1Test, OutlookUnavailableGreysItsControls) {
    // Set before Open(), because the state checked below is the one the window has right after
    // opening.
    outlook = false;
    Open();
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_FALSE(form->CheckBox1->isEnabled());
    EXPECT_TRUE(form->Button6->isHidden());
    EXPECT_FALSE(form->SpeedButton4->isEnabled());
    // The button is hidden, so its handler is called directly: it has to report the missing
    // Outlook itself and not rely on being out of reach.
    form->Button6Click();
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("Outlook ist nicht oder nicht korrekt installiert!")});
}

TEST_F(Form1Test, ActivationShowsTheHelpAndDropsEdits) {
    WriteFile(QStringLiteral("Termine.dat"), "01.05.0000 Kampftag\r\n");
    Open();
    // From here to the assertion everything that activation has to reset is moved off its starting
    // value: list choice, text, loaded file and page.
    form->RadioGroup1->SetItemIndex(2);
    Type(QStringLiteral("x"));
    form->LoadedFile = QStringLiteral("Telefonliste.txt");
    form->PageControl1->setCurrentIndex(1);
    // Without a pending change, the missing question below would prove nothing.
    ASSERT_TRUE(form->MemoHasChanged);

    form->FormActivate();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(form->OldItemIndex, 0);
    EXPECT_TRUE(form->SpeedButton1->isHidden());
    EXPECT_TRUE(form->LoadedFile.isEmpty());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    // The typed x was dropped and not quietly saved: the file still holds its first content.
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), "01.05.0000 Kampftag\r\n");
}

TEST_F(Form1Test, RoundBirthdayCounterAndBoxFollowEachOther) {
    Open();
    form->CheckBox7->SetChecked(false);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("0"));
    form->CheckBox7->SetChecked(true);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3"));

    form->CheckBox7->SetChecked(false);
    // Ticking the box alone puts the counter on 3, as above. The 1 shows that the step's own value
    // wins over that default.
    form->UpDown1->Step(+1); // from 0: ticks the box; the step lands on 1
    EXPECT_TRUE(form->CheckBox7->Checked());
    EXPECT_EQ(form->UpDown1->Position(), 1);
    form->UpDown1->Step(-1); // down to 0: unticks
    EXPECT_FALSE(form->CheckBox7->Checked());
    EXPECT_EQ(form->UpDown1->Position(), 0);
    form->UpDown1->Step(-1); // below the range: nothing
    EXPECT_EQ(form->UpDown1->Position(), 0);
}

TEST_F(Form1Test, TestWithNothingDueSaysSo) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "01.06.1980 Herr Max Mustermann\r\n");
    outlook = false;
    Open();
    // Unticked, this box keeps the appointment file out of the run (UseAppointmentFile below). The
    // test writes no Termine.dat, so only the birthday list is read.
    form->CheckBox3->SetChecked(false);
    form->CheckBox7->SetChecked(false);
    // Unlike Step(), setting the position leaves the box alone, which lets the two disagree.
    form->UpDown1->SetPosition(5); // the counter shows 5, the box is unticked
    form->Button1Click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                              "Keine Ereignisse zwischen Vorgestern und Überübermorgen!")});
    const RunOptions &options = GlobalRunOptions();
    // The box decides, not the counter: unticked gives 0 although the counter shows 5.
    EXPECT_EQ(options.RoundBirthdayInterval, 0);
    EXPECT_TRUE(options.UseBirthdayFile);
    EXPECT_FALSE(options.UseAppointmentFile);
    // With nothing due the run shows its message without any sound.
    EXPECT_EQ(silent.waves + silent.beeps, 0);
}

TEST_F(Form1Test, TestRemindsAsAtLogin) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdayToday);
    outlook = false;
    Open();
    form->CheckBox3->SetChecked(false);
    form->CheckBox6->SetChecked(true); // no sound
    form->Button1Click();
    // Fatal, since the next lines index the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Max Mustermann")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Geburtstage stehen an:")));
    EXPECT_FALSE(GlobalRunOptions().SoundOn);
    // CheckBox7 was left as the window opened it, so the counter's 3 reaches the options.
    EXPECT_EQ(GlobalRunOptions().RoundBirthdayInterval, 3);
}

TEST_F(Form1Test, TestWithAMissingListFileReportsAndStops) {
    outlook = false;
    Open();
    form->CheckBox3->SetChecked(false);
    // No birthday list was written, so the run has to name the missing file and end there, without
    // adding that nothing is due.
    form->Button1Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Wiegenfestwacht.dat")));
    EXPECT_FALSE(dialogs.messages[0].text.contains(QStringLiteral("Keine Ereignisse")));
}

TEST_F(Form1Test, TestUsesTheChosenIcsFileNotTheEditBox) {
    WriteFile(QStringLiteral("k.ics"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    outlook = false;
    // Set before Open() so that ticking the box finds an existing file and need not ask for one.
    GlobalRunOptions().IcsFileName = root + QStringLiteral("k.ics");
    Open();
    // With both list files and Outlook switched off, the calendar file is the only source left.
    form->CheckBox2->SetChecked(false);
    form->CheckBox3->SetChecked(false);
    form->CheckBox4->SetChecked(true); // the file exists: no dialog
    EXPECT_EQ(dialogs.fileDialogFolders.size(), 0);
    form->edICS->setText(QStringLiteral("/gibt/es/nicht.ics"));
    form->Button1Click();
    EXPECT_TRUE(GlobalRunOptions().UseIcs);
    EXPECT_FALSE(GlobalRunOptions().IcsForBirthdays); // "nicht für Geburtstage" is ticked
    // The empty calendar yields the plain message that nothing is due. Had the run taken the path
    // in the edit box, which does not exist, it could not have read a calendar.
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
                              "Keine Ereignisse zwischen Vorgestern und Überübermorgen!")});
}

TEST_F(Form1Test, IcsBoxAsksForAFileInTheDocumentsFolder) {
    const QString config = folder.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + folder.path().toUtf8() + "/Dokumente\"\n");
    // Closing writes the buffered line to disk before the window looks up the documents folder.
    dirs.close();
    WriteFile(QStringLiteral("Kalender.ICS"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    Open();

    // The answer is queued before the box is ticked, because ticking opens the dialog at once.
    dialogs.fileAnswers.push_back(root + QStringLiteral("Kalender.ICS"));
    form->CheckBox4->SetChecked(true);
    ASSERT_EQ(dialogs.fileDialogFolders.size(), 1);
    EXPECT_EQ(dialogs.fileDialogFolders[0], folder.path() + QStringLiteral("/Dokumente/"));
    EXPECT_EQ(form->edICS->text(), root + QStringLiteral("Kalender.ICS"));
    EXPECT_EQ(GlobalRunOptions().IcsFileName, root + QStringLiteral("Kalender.ICS"));
    EXPECT_FALSE(form->CheckBox5->isHidden());
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), root);

    // Unticking empties both; ticking again asks again, and cancelling unticks.
    form->CheckBox4->SetChecked(false);
    EXPECT_TRUE(form->edICS->text().isEmpty());
    EXPECT_TRUE(GlobalRunOptions().IcsFileName.isEmpty());
    // The one queued answer is used up, so this dialog ends as cancelled.
    form->CheckBox4->SetChecked(true);
    EXPECT_EQ(dialogs.fileDialogFolders.size(), 2);
    EXPECT_FALSE(form->CheckBox4->Checked());
    EXPECT_TRUE(form->CheckBox5->isHidden());
    EXPECT_TRUE(GlobalRunOptions().IcsFileName.isEmpty());
}

TEST_F(Form1Test, IcsFilterTakesEveryCaseOfTheExtension) {
    const QString filter = IcsFileFilter();
    // Cuts the pattern out of the brackets: "Text (*.abc)" becomes "*.abc" once chopped(1) drops
    // the closing one.
    const QString pattern = filter.section(QLatin1Char('('), 1).chopped(1);
    // The expression is case-sensitive by default, so the pattern itself must cover each spelling.
    // It is also anchored, which is why d.icsx does not match.
    const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(pattern));
    for (const char *name : {"a.ics", "B.ICS", "c.Ics"})
        EXPECT_TRUE(glob.match(QString::fromLatin1(name)).hasMatch()) << name;
    EXPECT_FALSE(glob.match(QStringLiteral("d.icsx")).hasMatch());
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Kalenderdateien")));
}

TEST_F(Form1Test, ListOptionsShowTheirExtraControls) {
    Open();
    form->RadioGroup3->SetItemIndex(1);
    EXPECT_FALSE(form->cbEMail->isHidden());
    form->RadioGroup3->SetItemIndex(0);
    EXPECT_TRUE(form->cbEMail->isHidden());
    // 0 comes last, so the group has to disappear again after being shown; the window starts on 0.
    for (int format : {1, 2, 0}) {
        form->RadioGroup2->SetItemIndex(format);
        EXPECT_EQ(!form->RadioGroup4->isHidden(), format != 0) << format;
    }
}

TEST_F(Form1Test, ClosingAsksOnceAndPurges) {
    // One entry for each case: a yearly one (year 0000), a one-time one that has passed and a
    // one-time one still to come.
    WriteFile(QStringLiteral("Termine.dat"),
              "01.05.0000 Kampftag\r\n01.12.2025 @Arzt\r\n15.12.2025 @Zahnarzt\r\n");
    outlook = false;
    Open();
    form->CheckBox2->SetChecked(false);
    form->Button1Click(); // the test sets UseAppointmentFile
    ASSERT_TRUE(GlobalRunOptions().UseAppointmentFile);
    form->RadioGroup1->SetItemIndex(2);
    Type(QStringLiteral("ä"));
    // Forgets whatever was asked up to here, so the list below holds the questions of closing
    // alone.
    dialogs.questions.clear();
    dialogs.confirmAnswers = {false};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("Möchten Sie die Änderungen an Termine.dat speichern?")});
    // Not saved, but the expired one-time appointment is gone.
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")),
              "01.05.0000 Kampftag\r\n15.12.2025 @Zahnarzt\r\n");
}

TEST_F(Form1Test, ClosingWithYesSavesTheListFile) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "01.06.1980 Herr A\r\n");
    Open();
    form->RadioGroup1->SetItemIndex(1);
    // The letter lands behind the last entry and before its line end. Being outside ASCII, it also
    // shows that the file is saved as UTF-8.
    Type(QStringLiteral("ö"));
    dialogs.confirmAnswers = {true};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ReadFile(QStringLiteral("Wiegenfestwacht.dat")),
              QStringLiteral("01.06.1980 Herr Aö\r\n").toUtf8());
}

} // namespace
} // namespace wfw
