// SPDX-License-Identifier: GPL-3.0-or-later
// "Listen prüfen" on the data page: the findings, opening one at its line, copying them, and
// the test run's line.
#include "main_window_fixture.h"

#include <QClipboard>
#include <QListWidget>

namespace wfw {
namespace {

// Plants faults in the two list files, presses the check button and compares the rows of the
// findings list with them. The files go into the temporary program folder before the check runs,
// since the rows come from disk; Findings then reads the rows and Activate opens one in the
// editor. The same faults also feed the closing line of the test run, so changing one shifts line
// numbers, row numbers and the count of 3 together.
const QByteArray kBirthdaysWithFaults = "; Geburtstagsliste\r\n"
                                        "14.12.1980 Herr Max Mustermann\r\n"
                                        "31.04.1980 Frau April\r\n"
                                        "\r\n"
                                        "Herr Hinten 15.12.1980\r\n";
const QByteArray kAppointmentsWithFault = "; Terminliste\r\n"
                                          "; eigene Einträge24.12.0000 Weihnachten\r\n"
                                          "15.12.0000 Weihnachtsfeier\r\n";

class ListCheckWindowTest : public MainWindowTest {
  protected:
    // The window without the address book: the lists alone are checked.
    void OpenWithoutContacts() {
        Open();
        Tick("useOutlookBox", false);
    }
    QStringList Findings() {
        QStringList lines;
        auto *list = Control<QListWidget>("checkFindingsList");
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }
    void Activate(int row) {
        auto *list = Control<QListWidget>("checkFindingsList");
        list->setFocus();
        // Return opens the current row, so the row is set before the key is sent. Processing
        // events afterwards lets queued work finish before the caller looks at the editor.
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(ListCheckWindowTest, NamesEachFindingAndOpensItsLineInTheEditor) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdaysWithFaults);
    WriteFile(QStringLiteral("Termine.dat"), kAppointmentsWithFault);
    OpenWithoutContacts();
    EXPECT_FALSE(Shown("checkFindingsList"));
    Click("checkListsButton");
    ASSERT_TRUE(Shown("checkFindingsList"));
    const QString birthdays = root + QStringLiteral("Wiegenfestwacht.dat");
    const QString appointments = root + QStringLiteral("Termine.dat");
    EXPECT_EQ(Findings(), QStringList({
                              birthdays + ":3: Datum gibt es nicht: 31.04.1980 Frau April",
                              birthdays + ":5: Datum steht nicht am Zeilenanfang, kein Eintrag: "
                                          "Herr Hinten 15.12.1980",
                              appointments + QStringLiteral(":2: Text an einen Kommentar "
                                                            "angehängt: ; eigene "
                                                            "Einträge24.12.0000 Weihnachten"),
                          }));
    EXPECT_EQ(Control<QListWidget>("checkFindingsList")->accessibleName(),
              QStringLiteral("Ergebnis der Prüfung"));

    Activate(1);
    EXPECT_EQ(Selected("dataItemGroup"), 1);
    EXPECT_EQ(Editor()->textCursor().blockNumber(), 4) << "line 5";
    EXPECT_TRUE(Editor()->hasFocus());

    // Another list: the editor switches to it, at the finding's line.
    Activate(2);
    EXPECT_EQ(Selected("dataItemGroup"), 2);
    // The editor's lines are joined by LF, with no empty line behind the last break, so the
    // expected text trades CR LF for LF and loses its last character.
    EXPECT_EQ(EditorText(),
              QString::fromUtf8(kAppointmentsWithFault).replace("\r\n", "\n").chopped(1));
    EXPECT_EQ(Editor()->textCursor().blockNumber(), 1) << "line 2";
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(ListCheckWindowTest, OpeningAFindingAsksAboutUnsavedEditsFirst) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdaysWithFaults);
    WriteFile(QStringLiteral("Termine.dat"), kAppointmentsWithFault);
    OpenWithoutContacts();
    Select("dataItemGroup", 2);
    Type(QStringLiteral("x"));
    Click("checkListsButton");
    // The answer is queued before the row is opened, as the question comes up during Activate. Row
    // 0 belongs to the birthday file, so opening it would leave the edited Termine.dat.
    dialogs.answers = {Answer::Cancel};
    Activate(0);
    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("Möchten Sie die Änderungen an Termine.dat speichern?")});
    EXPECT_EQ(Selected("dataItemGroup"), 2) << "the edits stay where they are";
    EXPECT_TRUE(EditorText().endsWith('x'));
}

TEST_F(ListCheckWindowTest, SaysWhenAllIsWellAndCopiesTheFindings) {
    WriteFile(QStringLiteral("Termine.dat"), "24.12.0000 Weihnachten\r\n");
    OpenWithoutContacts();
    Click("checkListsButton");
    EXPECT_EQ(Findings(), QStringList{QStringLiteral("Keine Auffälligkeiten")});
    Activate(0); // opens nothing
    EXPECT_EQ(Selected("dataItemGroup"), 0);

    WriteFile(QStringLiteral("Termine.dat"), "24.12.0000 Weihnachten\r\n31.11.0000 A\r\n"
                                             "4.12.0000 B\r\n");
    // The second check reads the changed file while the window stays open. November has 30 days,
    // and the day in 4.12. has a single digit: two findings, none for the first line.
    Click("checkListsButton");
    auto *list = Control<QListWidget>("checkFindingsList");
    list->setFocus();
    // With no row selected, the copy key has to take the whole list.
    list->clearSelection();
    QTest::keySequence(list, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), Findings().join('\n'));
    EXPECT_EQ(Findings().size(), 2);
}

TEST_F(ListCheckWindowTest, TestRunEndsWithALineWhenEntriesNeverRemind) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdaysWithFaults);
    WriteFile(QStringLiteral("Termine.dat"), kAppointmentsWithFault);
    OpenWithoutContacts();
    Click("testButton");
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().front().contains("Heute, am 14.12.2025, hat Herr Max Mustermann"));
    // Three is the sum over both lists: 31.04. and the date behind the name in the birthdays, the
    // entry stuck to the comment in the appointments.
    EXPECT_TRUE(Messages().front().endsWith("\r\n3 Einträge werden nie erinnert – Listen prüfen"))
        << Messages().front().toStdString();

    // Nothing due: the line follows the note that says so.
    Tick("useBirthdayFileBox", false);
    // The unticked birthday file's two faults drop out of the count. 31.04. alone remains, which
    // calls for the singular wording, and 01.05. is far from the test's 14.12.2025.
    WriteFile(QStringLiteral("Termine.dat"), "01.05.0000 Kampftag\r\n31.04.0000 April\r\n");
    Click("testButton");
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages().back(), "Keine Ereignisse zwischen Vorgestern und Überübermorgen!\r\n\r\n"
                                 "1 Eintrag wird nie erinnert – Listen prüfen");
}

} // namespace
} // namespace wfw
