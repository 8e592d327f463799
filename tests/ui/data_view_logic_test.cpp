// SPDX-License-Identifier: GPL-3.0-or-later
// The decisions of the "Daten" view and the window's layout rules, without widgets.
#include "ui/DataViewLogic.h"

#include <gtest/gtest.h>

namespace wfw {
namespace {

// The same index 4 gives a question for "Geburtstagsliste" and none for "Sonstiges", so above the
// two data files the caption decides, not the index alone. An empty result means there is no
// question, as for the help at item 0.
TEST(SaveQuestion, FollowsTheItemShownBefore) {
    struct Case {
        int item;
        const char *caption;
        QString question;
    };
    const Case cases[] = {
        {0, "Hilfe-Datei ansehen", {}},
        {1, "Geburtstagsdaten editieren",
         QStringLiteral("Möchten Sie die Änderungen an Wiegenfestwacht.dat speichern?")},
        {2, "Termine editieren",
         QStringLiteral("Möchten Sie die Änderungen an Termine.dat speichern?")},
        {3, "Telefonliste", QStringLiteral("Möchten Sie die Telefonliste speichern?")},
        {4, "Geburtstagsliste", QStringLiteral("Möchten Sie die Geburtstagsliste speichern?")},
        {4, "Sonstiges", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SaveQuestion(c.item, QString::fromUtf8(c.caption)), c.question) << c.item;
    // The closing question is empty for index 3, although SaveQuestion has a text for that index
    // when the caption is "Telefonliste".
    EXPECT_EQ(CloseQuestion(3), QString());
}

// The item is the birthday list only if it equals gebIndex; otherwise it is the phone list, so
// item 3 with gebIndex 4 gives Telefonliste. The format picks the ending: 0 is txt, 1 is rtf, 2 is
// tex.
TEST(PrintableListFile, NamesTheSixLists) {
    struct Case {
        int item, gebIndex, format;
        // Without a dot and ending in the table, so that the note below can be checked against the
        // same string.
        const char *name;
        bool rtf;
    };
    const Case cases[] = {
        {3, 3, 0, "Geburtstagsliste.txt", false}, {3, 3, 1, "Geburtstagsliste.rtf", true},
        {4, 4, 2, "Geburtstagsliste.tex", false}, {4, 3, 0, "Telefonliste.txt", false},
        {3, 4, 1, "Telefonliste.rtf", true},      {3, 0, 2, "Telefonliste.tex", false},
    };
    for (const Case &c : cases) {
        const PrintableList list = PrintableListFile(c.item, c.gebIndex, c.format);
        EXPECT_EQ(list.fileName, QString::fromLatin1(c.name));
        // True for format 1 only; the tex lists count as plain text.
        EXPECT_EQ(list.rtf, c.rtf) << c.name;
        EXPECT_EQ(MissingListNote(list.fileName), QLatin1Char('"') + QString::fromLatin1(c.name) +
                                                      QStringLiteral("\" existiert noch nicht"));
    }
}

// An empty target means nothing may be written. Items 1 and 2 need a source with the same item
// number. A printable list also needs the source's file to equal loadedFile and its format flag to
// equal editorRtf, so one mismatch is enough to refuse the save.
TEST(SaveTargetFile, WritesOnlyWhereTheTextCameFrom) {
    const QString geb = QStringLiteral("Geburtstagsliste.txt");
    struct Case {
        int item;
        EditorSource source;
        QString loadedFile;
        bool editorRtf;
        QString target;
    };
    const Case cases[] = {
        {1,
         {1, QStringLiteral("Wiegenfestwacht.dat"), false},
         {},
         false,
         QStringLiteral("Wiegenfestwacht.dat")},
        {2, {2, QStringLiteral("Termine.dat"), false}, {}, false, QStringLiteral("Termine.dat")},
        // the editor holds the other list file, the help or a template
        {2, {1, QStringLiteral("Wiegenfestwacht.dat"), false}, {}, false, {}},
        {1, {}, {}, false, {}},
        {0, {}, {}, false, {}},
        {3, {3, geb, false}, geb, false, geb},
        // loading the list in the chosen format failed: the editor shows older text
        {3, {3, geb, false}, geb, true, {}},
        {4, {3, geb, false}, geb, false, {}},
        {3, {3, geb, false}, QString(), false, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SaveTargetFile(c.item, c.source, c.loadedFile, c.editorRtf), c.target) << c.item;
}

// The result is the smaller of two thirds of the first argument and that argument less 395, but at
// least 0. For 1413 these are 942 and 1018, so two thirds wins; below 1185 the subtraction does.
TEST(LeftPanelWidth, TwoThirdsUnlessThePagesGetTooNarrow) {
    EXPECT_EQ(LeftPanelWidth(1413, 1413), 942);
    EXPECT_EQ(LeftPanelWidth(1000, 1000), 605); // 666 would leave 334
    EXPECT_EQ(LeftPanelWidth(1180, 1170), 785); // 786 would leave 384: 1180 - 395
    EXPECT_EQ(LeftPanelWidth(300, 300), 0);     // never negative
}

TEST(DataViewTexts, QuestionsAndNotesWordForWord) {
    // The folder goes into the text as passed, so the caller has to shorten it to "~" beforehand.
    EXPECT_EQ(
        CreateQuestion(QStringLiteral("Termine.dat"),
                       QStringLiteral("~/.local/share/wiegenfestwacht")),
        QStringLiteral("Die Datei Termine.dat existiert nicht!\r\n"
                       "Ordner: ~/.local/share/wiegenfestwacht\r\nSoll sie angelegt werden?"));
    // Switched off, the interval is 0 whatever number is set; switched on, the number passes
    // through unchanged.
    EXPECT_EQ(TestRoundBirthdayInterval(false, 7), 0);
    EXPECT_EQ(TestRoundBirthdayInterval(true, 7), 7);
}

} // namespace
} // namespace wfw
