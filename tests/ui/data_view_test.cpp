// SPDX-License-Identifier: GPL-3.0-or-later
// The "Daten" view: switching with save questions, creating list files, printable lists,
// the help, save, print and clipboard.
#include "full_disk.h"
#include "main_window_fixture.h"

#include "common/TextCodec.h"
#include "ui/DataViewLogic.h"

#include <QAccessible>
#include <QClipboard>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>

namespace wfw {
namespace {

const QByteArray kBirthdays = "01.06.1980 Herr Max Mustermann\r\n";
const QByteArray kAppointments = "01.05.0000 Kampftag\r\n";

QByteArray TemplateBytes(const char *name) {
    QFile file(QStringLiteral(":/TEXT/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    if (!bytes.endsWith("\r\n"))
        bytes += "\r\n";
    return bytes;
}

TEST_F(MainWindowTest, SwitchingWithYesSavesTheItemShownBefore) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdays);
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    Open();
    Select("dataItemGroup", 1);
    EXPECT_FALSE(Shown("saveButton"));
    Type(QStringLiteral("ü"));
    EXPECT_TRUE(Shown("saveButton"));

    dialogs.answers = {Answer::Yes};
    Select("dataItemGroup", 2);
    EXPECT_EQ(dialogs.questions,
              QStringList{
                  QStringLiteral("Möchten Sie die Änderungen an Wiegenfestwacht.dat speichern?")});
    EXPECT_EQ(ReadFile(QStringLiteral("Wiegenfestwacht.dat")),
              QStringLiteral("01.06.1980 Herr Max Mustermann\r\nü\r\n").toUtf8());
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), kAppointments);
    EXPECT_EQ(EditorText(), QStringLiteral("01.05.0000 Kampftag"));
    EXPECT_FALSE(form->editsUnsaved);
    EXPECT_FALSE(Shown("saveButton"));
}

TEST_F(MainWindowTest, SwitchingWithNoDropsTheEdits) {
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    Open();
    Select("dataItemGroup", 2);
    Type(QStringLiteral("x"));
    dialogs.answers = {Answer::No};
    Select("dataItemGroup", 0);
    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("Möchten Sie die Änderungen an Termine.dat speichern?")});
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), kAppointments);
    EXPECT_TRUE(Shown("dataEditor"));
    EXPECT_FALSE(Shown("saveButton"));
}

// The regression of a save question asked again when, after Escape on it, the focus only
// moved from the group to the editor or on by Tab, and whose "Nein" read the file over the
// typing.
TEST_F(MainWindowTest, AfterEscapeOnTheSaveQuestionMovingTheFocusKeepsTheTyping) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdays);
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    Open();
    form->activateWindow();
    auto *group = Control<RadioGroup>("dataItemGroup");
    Select("dataItemGroup", 2);
    Type(QStringLiteral("24.12.0000 Weihnachten"));
    for (const bool byTab : {false, true}) {
        dialogs.answers = {Answer::Cancel}; // Escape
        Select("dataItemGroup", 1);
        ASSERT_EQ(Selected("dataItemGroup"), 2);
        // A question now would get no scripted answer, that is "Nein".
        group->Button(1)->setFocus();
        if (byTab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::mouseClick(Editor()->viewport(), Qt::LeftButton);
        ASSERT_FALSE(group->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(dialogs.questions.size(), 2) << dialogs.questions.join(" | ").toStdString();
    EXPECT_TRUE(EditorText().endsWith(QStringLiteral("Kampftag\n24.12.0000 Weihnachten")));
    EXPECT_TRUE(form->editsUnsaved);
    EXPECT_TRUE(Shown("saveButton"));
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), kAppointments);

    // Leaving the list asks again, and "Ja" saves the typing.
    dialogs.answers = {Answer::Yes};
    Select("dataItemGroup", 1);
    EXPECT_EQ(dialogs.questions.size(), 3);
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")),
              "01.05.0000 Kampftag\r\n24.12.0000 Weihnachten\r\n");
}

// Typing undone back to the text as loaded, or as saved, is no edit: nothing is asked,
// neither on leaving the list nor at closing.
TEST_F(MainWindowTest, TypingUndoneAsksNothing) {
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    Open();
    Select("dataItemGroup", 2);
    const auto typeAndUndo = [this](const QString &text) {
        const QString before = EditorText();
        Type(text);
        EXPECT_TRUE(Shown("saveButton"));
        while (EditorText() != before && Editor()->document()->isUndoAvailable())
            QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(EditorText(), before);
    };
    typeAndUndo(QStringLiteral("24.12.0000 Weihnachten"));
    EXPECT_FALSE(form->editsUnsaved);
    EXPECT_FALSE(Shown("saveButton"));

    Type(QStringLiteral("1"));
    Click("saveButton");
    typeAndUndo(QStringLiteral("\n2"));
    EXPECT_FALSE(form->editsUnsaved);
    EXPECT_FALSE(Shown("saveButton"));
    Select("dataItemGroup", 0);
    EXPECT_TRUE(dialogs.questions.isEmpty()) << dialogs.questions.join(" | ").toStdString();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), "01.05.0000 Kampftag\r\n1\r\n");
}

TEST_F(MainWindowTest, MissingListFileDeclinedGoesBackToTheHelp) {
    Open();
    Select("dataItemGroup", 1);
    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("Die Datei Wiegenfestwacht.dat existiert nicht!\r\n"
                                         "Ordner: ~/Mein Programm\r\n"
                                         "Soll sie angelegt werden?")});
    EXPECT_EQ(Selected("dataItemGroup"), 0);
    EXPECT_EQ(form->shownItem, 0);
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("Wiegenfestwacht.dat")));
}

TEST_F(MainWindowTest, MissingListFileAcceptedIsCreatedFromTheTemplate) {
    Open();
    dialogs.answers = {Answer::Yes};
    Select("dataItemGroup", 2);
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), TemplateBytes("TERMDATA"));
    EXPECT_TRUE(EditorText().startsWith(QStringLiteral("; Terminliste")));
    EXPECT_FALSE(Shown("saveButton"));
    EXPECT_FALSE(form->editsUnsaved);
}

TEST_F(MainWindowTest, NewListButtonWritesThePlainTemplateAndShowsIt) {
    Open(); // the help is shown
    form->activateWindow();
    Click("newBirthdayFileButton");
    EXPECT_EQ(ReadFile(QStringLiteral("Wiegenfestwacht.dat")), TemplateBytes("GEBDATA"));
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("Die Datei Wiegenfestwacht.dat wurde neu angelegt.\r\n"
                                         "Ordner: ~/Mein Programm\r\n"
                                         "Editieren Sie sie gegebenenfalls?")});
    EXPECT_EQ(Selected("dataItemGroup"), 1);
    EXPECT_EQ(Control<QTabWidget>("pages")->currentIndex(), 1);
    EXPECT_TRUE(EditorText().startsWith(QStringLiteral("; Geburtstagsliste")));
    // The keyboard goes on in the new file: Enter is a line break, not the print dialog.
    EXPECT_EQ(QApplication::focusWidget(), Editor());

    Click("newBirthdayFileButton");
    EXPECT_EQ(Messages().last(),
              QStringLiteral("Die Datei Wiegenfestwacht.dat existiert bereits!\r\n"
                             "Ordner: ~/Mein Programm\r\n"
                             "Editieren Sie sie gegebenenfalls?"));

    // A data folder outside the home folder is named in full.
    qputenv("HOME", "/nirgendwo");
    Click("newBirthdayFileButton");
    EXPECT_EQ(Messages().last(),
              QStringLiteral("Die Datei Wiegenfestwacht.dat existiert bereits!\r\n"
                             "Ordner: ") +
                  folder.path() +
                  QStringLiteral("/Mein Programm\r\n"
                                 "Editieren Sie sie gegebenenfalls?"));
}

// The regression of an entry typed at the end of a list made from its template, which
// joined the template's closing comment line and so was never reminded.
TEST_F(MainWindowTest, EntryTypedAtTheEndOfAFreshListIsReminded) {
    struct Case {
        const char *newButton;
        QString file;
        QString entry;
        bool enter; // the line ended by Enter, or not
    };
    const Case cases[] = {
        {"newBirthdayFileButton", QStringLiteral("Wiegenfestwacht.dat"),
         QStringLiteral("14.12.1980 Herr Max Mustermann"), true},
        {"newAppointmentFileButton", QStringLiteral("Termine.dat"),
         QStringLiteral("14.12.0000 Weihnachtsmarkt"), false},
    };
    outlook = false;
    Open();
    form->activateWindow();
    for (const Case &c : cases) {
        Click(c.newButton); // the list is made and shown
        QTest::keyClick(Editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Editor(), c.entry);
        if (c.enter)
            QTest::keyClick(Editor(), Qt::Key_Return);
        Click("saveButton");
        const QByteArray bytes = ReadFile(c.file);
        EXPECT_TRUE(bytes.endsWith(QStringLiteral("stehen\r\n%1\r\n").arg(c.entry).toUtf8()))
            << bytes.right(80).toStdString();
    }
    // The test run reminds of both on their day, 14 December.
    dialogs.messages.clear();
    Click("testButton");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    for (const QString &reminded : {QStringLiteral("Max Mustermann seinen 45. Geburtstag"),
                                    QStringLiteral("Weihnachtsmarkt")})
        EXPECT_TRUE(dialogs.messages[0].text.contains(reminded))
            << dialogs.messages[0].text.toStdString();
}

TEST_F(MainWindowTest, NewListButtonAsksAboutUnsavedEditsFirst) {
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    Open();
    Select("dataItemGroup", 2);
    Type(QStringLiteral("ß"));
    dialogs.answers = {Answer::Yes};
    Click("newBirthdayFileButton");
    // The edits went into their own file, the template only into its own.
    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("Möchten Sie die Änderungen an Termine.dat speichern?")});
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")),
              QStringLiteral("01.05.0000 Kampftag\r\nß\r\n").toUtf8());
    EXPECT_EQ(ReadFile(QStringLiteral("Wiegenfestwacht.dat")), TemplateBytes("GEBDATA"));
    EXPECT_EQ(Selected("dataItemGroup"), 1);
}

TEST_F(MainWindowTest, NewListButtonWithEditsDeclinedWritesOnlyTheTemplate) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdays);
    Open();
    Select("dataItemGroup", 1);
    Type(QStringLiteral("z"));
    dialogs.answers = {Answer::No};
    Click("newAppointmentFileButton");
    EXPECT_EQ(ReadFile(QStringLiteral("Wiegenfestwacht.dat")), kBirthdays);
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), TemplateBytes("TERMDATA"));
    EXPECT_EQ(dialogs.questions.size(), 1);
}

TEST_F(MainWindowTest, SaveButtonKeepsTheFilesEncoding) {
    // UTF-16 little endian with byte-order mark, and Windows-1252 without.
    QByteArray utf16 =
        ByteOrderMark(TextEncoding::Utf16LE) +
        *EncodeText(QStringLiteral("01.06.1980 Frau Jürgens\r\n"), TextEncoding::Utf16LE);
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), utf16);
    WriteFile(QStringLiteral("Termine.dat"), "01.05.0000 Grillfest M\xfc"
                                             "hle\r\n");
    Open();
    Select("dataItemGroup", 1);
    Type(QStringLiteral("ä"));
    Click("saveButton");
    EXPECT_EQ(
        ReadFile(QStringLiteral("Wiegenfestwacht.dat")),
        ByteOrderMark(TextEncoding::Utf16LE) +
            *EncodeText(QStringLiteral("01.06.1980 Frau Jürgens\r\nä\r\n"), TextEncoding::Utf16LE));
    EXPECT_FALSE(Shown("saveButton"));

    Select("dataItemGroup", 2);
    EXPECT_EQ(EditorText(), QStringLiteral("01.05.0000 Grillfest Mühle"));
    Type(QStringLiteral("!"));
    Click("saveButton");
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), "01.05.0000 Grillfest M\xfchle\r\n!\r\n");
}

// A save writes every line once, each with CR LF: a final line break stays one, blank
// lines at the end stay, and a last line without one gets its CR LF.
TEST_F(MainWindowTest, SaveWritesEveryLineOnceWithItsLineBreak) {
    const QList<QPair<QByteArray, QByteArray>> cases = {
        {"a\r\nb\r\n", "xa\r\nb\r\n"},
        {"a\r\nb", "xa\r\nb\r\n"},
        {"a\nb\n\n", "xa\r\nb\r\n\r\n"},
        {"\r\n", "x\r\n"},
    };
    for (const auto &[bytes, saved] : cases) {
        WriteFile(QStringLiteral("Termine.dat"), bytes);
        Open();
        Select("dataItemGroup", 2);
        Editor()->setFocus();
        QTest::keyClick(Editor(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(Editor(), Qt::Key_X);
        Click("saveButton");
        EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), saved) << bytes.toStdString();
    }
}

TEST_F(MainWindowTest, EditsOfTheHelpShowNoSaveButton) {
    Open();
    Type(QStringLiteral("x"));
    EXPECT_TRUE(form->editsUnsaved);
    EXPECT_FALSE(Shown("saveButton"));
    EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList{});
}

TEST_F(MainWindowTest, UnwritableFileLeavesItIntactAndTheWindowOpen) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdays);
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    Open();
    Select("dataItemGroup", 1);
    Type(QStringLiteral(" und noch viel mehr Text"));
    bool closed = true;
    {
        const FullDisk full;
        Click("saveButton");
        dialogs.answers = {Answer::Yes, Answer::Yes}; // save when switching, and when closing
        Select("dataItemGroup", 2);
        closed = form->close();
    }

    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Wiegenfestwacht.dat")));
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(ReadFile(QStringLiteral("Wiegenfestwacht.dat")), kBirthdays);
    // The view stays on the item with the unsaved edits, and closing does not lose them.
    EXPECT_EQ(Selected("dataItemGroup"), 1);
    EXPECT_TRUE(form->editsUnsaved);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(EditorText().endsWith(QStringLiteral("viel mehr Text")));
}

class PrintableListTest : public MainWindowTest {
  protected:
    // The list builder's part: the entry "Geburtstagsliste" at index 3.
    void AddBirthdayListEntry() {
        Control<RadioGroup>("dataItemGroup")->AddItem(kBirthdayListName);
        form->birthdayListItem = 3;
    }
};

TEST_F(PrintableListTest, MissingFormatLeavesTheEditorWithTheFileItShows) {
    WriteFile(QStringLiteral("Geburtstagsliste.txt"), "Geburtstage\r\n");
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    Open();
    form->activateWindow();
    AddBirthdayListEntry();
    Select("dataItemGroup", 3);
    EXPECT_EQ(EditorText(), QStringLiteral("Geburtstage"));
    EXPECT_EQ(form->shownListFile, QStringLiteral("Geburtstagsliste.txt"));

    // Another format that does not exist, chosen from the appointment file being edited:
    // named once, and the radio item, the editor and a save stay with Termine.dat.
    Select("listFormatGroup", 1);
    Select("dataItemGroup", 2);
    Type(QStringLiteral("ö"));
    dialogs.messages.clear();
    Select("dataItemGroup", 3);
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("\"Geburtstagsliste.rtf\" existiert noch nicht")});
    EXPECT_EQ(Selected("dataItemGroup"), 2);
    EXPECT_TRUE(EditorText().endsWith(QStringLiteral("Kampftag\nö")));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(form->editsUnsaved);
    // The next click into the editor says nothing more.
    dialogs.answers = {Answer::Yes};
    Control<RadioGroup>("dataItemGroup")->Button(2)->setFocus();
    Editor()->setFocus();
    EXPECT_EQ(Messages().size(), 1);
    Type(QStringLiteral("ä"));

    dialogs.answers = {Answer::Yes};
    Select("dataItemGroup", 0);
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")),
              QStringLiteral("01.05.0000 Kampftag\r\nöä\r\n").toUtf8());
    EXPECT_EQ(ReadFile(QStringLiteral("Geburtstagsliste.txt")), "Geburtstage\r\n");
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("Geburtstagsliste.rtf")));
}

// The regression of a list that asked to be saved though nothing was edited, and whose
// "Ja" rewrote it from the viewer.
TEST_F(PrintableListTest, ViewingAndReloadingAListIsNoEdit) {
    QFile rtf(QStringLiteral(WFW_SOURCE_DIR "/fuzz/corpus/rtf/telefonliste.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray rtfBytes = rtf.readAll();
    const QList<QPair<int, QByteArray>> formats = {
        {0, "Geburtstage\r\n"}, {1, rtfBytes}, {2, "\\section{Geburtstage}\r\n"}};
    for (const auto &[format, bytes] : formats) {
        WriteFile(QStringLiteral("Geburtstagsliste.") + QStringList{QStringLiteral("txt"),
                                                                    QStringLiteral("rtf"),
                                                                    QStringLiteral("tex")}[format],
                  bytes);
    }
    Open();
    form->activateWindow();
    AddBirthdayListEntry();
    for (const auto &[format, bytes] : formats) {
        Select("listFormatGroup", format);
        Select("dataItemGroup", 3);
        // Clicked into, scrolled, shown again by leaving the group.
        QTest::mouseClick(Editor()->viewport(), Qt::LeftButton);
        Editor()->verticalScrollBar()->setValue(Editor()->verticalScrollBar()->maximum());
        Control<RadioGroup>("dataItemGroup")->Button(3)->setFocus();
        Editor()->setFocus();
        Select("dataItemGroup", 0);
    }
    EXPECT_TRUE(dialogs.questions.isEmpty()) << dialogs.questions.join(" | ").toStdString();
    EXPECT_FALSE(form->editsUnsaved);
    EXPECT_EQ(ReadFile(QStringLiteral("Geburtstagsliste.rtf")), rtfBytes);
    EXPECT_EQ(ReadFile(QStringLiteral("Geburtstagsliste.txt")), "Geburtstage\r\n");
}

TEST_F(MainWindowTest, SavedFileIsUnchangedUntilTheNextEditAndCtrlSSaves) {
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    Open();
    Select("dataItemGroup", 2);
    Type(QStringLiteral("1"));
    Click("saveButton");
    Select("dataItemGroup", 0);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), "01.05.0000 Kampftag\r\n1\r\n");

    Select("dataItemGroup", 2);
    Type(QStringLiteral("2"));
    QTest::keyClick(Editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(QStringLiteral("Termine.dat")), "01.05.0000 Kampftag\r\n1\r\n2\r\n");
    EXPECT_FALSE(Shown("saveButton"));
    Select("dataItemGroup", 0);
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(PrintableListTest, ShownListIsWrittenBackToItsFile) {
    WriteFile(QStringLiteral("Geburtstagsliste.tex"), "\\section{Geburtstage}\r\n");
    Open();
    AddBirthdayListEntry();
    Select("listFormatGroup", 2);
    Select("dataItemGroup", 3);
    Type(QStringLiteral("%"));
    EXPECT_FALSE(Shown("saveButton")); // lists save through the question only
    dialogs.answers = {Answer::Yes};
    Select("dataItemGroup", 0);
    EXPECT_EQ(ReadFile(QStringLiteral("Geburtstagsliste.tex")), "\\section{Geburtstage}\r\n%\r\n");
}

TEST_F(PrintableListTest, RtfListShowsFormattedAndIsSavedAsRtf) {
    QFile source(QStringLiteral(WFW_SOURCE_DIR "/fuzz/corpus/rtf/telefonliste.rtf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    WriteFile(QStringLiteral("Telefonliste.rtf"), source.readAll());
    Open();
    Control<RadioGroup>("dataItemGroup")->AddItem(kPhoneListName);
    form->phoneListItem = 3;
    Select("listFormatGroup", 1);
    Select("dataItemGroup", 3);
    EXPECT_FALSE(Editor()->PlainText());
    EXPECT_TRUE(EditorText().contains(QStringLiteral("dienstlich")));
    // A table and bold text, not the RTF source.
    EXPECT_FALSE(EditorText().contains(QStringLiteral("\\trowd")));
    bool hasTable = false;
    for (QTextFrame *frame : Editor()->document()->rootFrame()->childFrames())
        hasTable = hasTable || qobject_cast<QTextTable *>(frame) != nullptr;
    EXPECT_TRUE(hasTable);
    Type(QStringLiteral(" "));
    const QString before = EditorText();

    dialogs.answers = {Answer::Yes};
    Select("dataItemGroup", 0);
    EXPECT_EQ(dialogs.questions,
              QStringList{QStringLiteral("Möchten Sie die Telefonliste speichern?")});
    const QByteArray saved = ReadFile(QStringLiteral("Telefonliste.rtf"));
    EXPECT_TRUE(saved.startsWith("{\\rtf1"));
    // Shown again, it reads as before.
    Select("dataItemGroup", 3);
    EXPECT_EQ(EditorText(), before);
}

// The regression of an undo that took back the loading of a formatted list: the list
// emptied, and leaving it offered to write the empty list over its file.
TEST_F(PrintableListTest, UndoTakesBackNoMoreThanTheUsersEdits) {
    QFile source(QStringLiteral(WFW_SOURCE_DIR "/fuzz/corpus/rtf/telefonliste.rtf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray rtf = source.readAll();
    WriteFile(QStringLiteral("Telefonliste.rtf"), rtf);
    Open();
    Control<RadioGroup>("dataItemGroup")->AddItem(kPhoneListName);
    form->phoneListItem = 3;
    Select("listFormatGroup", 1);
    Select("dataItemGroup", 3);
    const QString loaded = EditorText();
    ASSERT_TRUE(loaded.contains(QStringLiteral("dienstlich")));
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), loaded);
    EXPECT_FALSE(form->editsUnsaved);

    dialogs.answers = {Answer::Yes};
    Select("dataItemGroup", 0);
    EXPECT_TRUE(dialogs.questions.isEmpty()) << dialogs.questions.join(" | ").toStdString();
    EXPECT_EQ(ReadFile(QStringLiteral("Telefonliste.rtf")), rtf);
}

TEST_F(MainWindowTest, HelpTextIsShownWithoutThePdf) {
    Open();
    EXPECT_TRUE(EditorText().startsWith(QStringLiteral("Wiegenfestwacht\n")));
    EXPECT_TRUE(EditorText().contains(QStringLiteral("Zum Schluss")));
    EXPECT_FALSE(form->editsUnsaved);
}

TEST_F(MainWindowTest, PdfHelpIsShownInTheWindow) {
    // On every platform (here offscreen) the window shows the PDF itself, and keeps it while
    // another item is shown.
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_BIN_DIR "/") + kHelpPdfName, root + kHelpPdfName));
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdays);
    Open();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(Shown("helpPanel"));
    EXPECT_FALSE(Shown("dataEditor"));
    auto *view = Control<QPdfView>("helpView");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_GT(view->document()->pageCount(), 1);
    EXPECT_FALSE(Shown("copyButton"));

    Select("dataItemGroup", 1);
    EXPECT_TRUE(Shown("dataEditor"));
    EXPECT_TRUE(Shown("copyButton"));
    Select("dataItemGroup", 0);
    EXPECT_TRUE(view->isVisible());
}

TEST_F(MainWindowTest, UnreadablePdfHelpGivesTheBuiltInText) {
    WriteFile(kHelpPdfName, "%PDF-1.4\n");
    Open();
    EXPECT_TRUE(Shown("dataEditor"));
    EXPECT_TRUE(EditorText().startsWith(QStringLiteral("Wiegenfestwacht\n")));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, ClipboardAndPrintWorkOnListsOnly) {
    WriteFile(QStringLiteral("Termine.dat"),
              "01.05.0000 Maifeier in Köln\r\n24.12.0000 Bescherung\r\n");
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    Click("copyButton"); // help shown: nothing
    Click("printButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    EXPECT_EQ(dialogs.printDialogs, 0);

    Select("dataItemGroup", 2);
    Click("copyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("01.05.0000 Maifeier in Köln\n24.12.0000 Bescherung"));

    // What the print dialog offers: margins of 15 mm, the file's name for a PDF, made in
    // the documents folder (the dialog offers the current folder for it).
    const QString documents = UseDocumentsFolder();
    QMarginsF margins;
    QString docName, offeredFolder;
    dialogs.printAnswers.push_back([&](QPrinter &printer) {
        margins = printer.pageLayout().margins(QPageLayout::Millimeter);
        docName = printer.docName();
        offeredFolder = QDir::currentPath();
        return false; // cancelled
    });
    const QString pdf = folder.path() + QStringLiteral("/druck.pdf");
    dialogs.printAnswers.push_back(PrintIntoPdf(pdf));
    const QString before = QDir::currentPath();
    Click("printButton");
    EXPECT_FALSE(QFile::exists(pdf));
    for (const qreal margin : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        EXPECT_GE(margin, 15.0);
    EXPECT_EQ(docName, QStringLiteral("Termine.dat"));
    EXPECT_EQ(offeredFolder, documents);
    EXPECT_EQ(QDir::currentPath(), before); // and back where it was afterwards
    Click("printButton");
    EXPECT_EQ(dialogs.printDialogs, 2);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished());
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                             .normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("01.05.0000 Maifeier in Köln\n24.12.0000 Bescherung")))
        << text.toStdString();
}

TEST_F(MainWindowTest, LeavingTheGroupShowsTheItemAgain) {
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), kBirthdays);
    Open();
    form->activateWindow();
    Select("dataItemGroup", 1);
    Control<RadioGroup>("dataItemGroup")->Button(1)->setFocus();
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "02.02.1990 Frau Neu\r\n");
    Editor()->setFocus(); // the group loses the focus: reloaded from disk
    EXPECT_EQ(EditorText(), QStringLiteral("02.02.1990 Frau Neu"));
}

// What a screen reader meets: the window is a frame, the pages have a name, and Toggle or
// Press on a control whose handler opens a dialog answers before the dialog comes.
TEST_F(MainWindowTest, ScreenReaderSeesAFrameAndItsActionsReturnAtOnce) {
    WriteFile(QStringLiteral("Termine.dat"), kAppointments);
    WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr Max Mustermann\r\n");
    Open();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control<QTabWidget>("pages"))
                  ->text(QAccessible::Name),
              QStringLiteral("Seiten"));

    const auto act = [](QAbstractButton *control, const QString &action) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        accessible->actionInterface()->doAction(action);
    };
    // "ICS-Datei verwenden" asks for the file, "Geburtstagsdaten editieren" after an edit
    // whether to save it.
    act(Control<QAbstractButton>("useIcsFileBox"), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(dialogs.fileDialogFolders.isEmpty()) << "asked before the action answered";
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.fileDialogFolders.size(), 1);
    Select("dataItemGroup", 2);
    Type(QStringLiteral("\n02.02.0000 Neu"));
    act(Control<RadioGroup>("dataItemGroup")->Button(1),
        QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "asked before the action answered";
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.questions, QStringList{window_messages::kSaveChangesQuestion.arg(
                                     QStringLiteral("Termine.dat"))});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control<RadioGroup>("dataItemGroup")->Button(1))
                  ->text(QAccessible::Name),
              QStringLiteral("Geburtstagsdaten editieren"));

    // "Drucke Datei" opens the print dialog after the action answered.
    Select("dataItemGroup", 2);
    dialogs.printAnswers.push_back([](QPrinter &) { return false; });
    act(Control<QAbstractButton>("printButton"), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(dialogs.printDialogs, 0) << "the print dialog came before the action answered";
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.printDialogs, 1);
}

} // namespace
} // namespace wfw
