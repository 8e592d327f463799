// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in help text: its outline, and the appendix that shows both list templates.
#include "Resources.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The order counts: the test looks for each title only behind the place where it found the one
// before. Titles are compared as whole lines.
const QStringList kSections = {
    u"1 Sinn und Zweck - eine Selbsteinordnung"_s,
    u"2 Systemvoraussetzungen und Datenbasis"_s,
    u"3 Installation und Deinstallation"_s,
    u"4 Programmaufruf und Laufzeitmodi"_s,
    u"5 Erster Start und Konfiguration"_s,
    u"6 Geschlechtsdaten in Outlook"_s,
    u"7 Geburtstags- und Telefonlisten anlegen"_s,
    u"Zum Schluss"_s,
    u"Anhang"_s,
    u"A Der Unterverzeichnisinhalt"_s,
    u"B Die Geburtstagsliste Wiegenfestwacht.dat"_s,
    u"C Die Terminliste Termine.dat"_s,
};

// A heading is a line underlined with "=" or "-" of its own length.
bool IsHeadingAt(const QStringList &lines, qsizetype i) {
    // The last line has no line below it to be its rule. An empty line must be refused here,
    // because two empty lines in a row would otherwise pass as a heading with a rule of length 0.
    if (i + 1 >= lines.size() || lines[i].isEmpty())
        return false;
    const QString &rule = lines[i + 1];
    // "Anhang" needs exactly six equal signs or six hyphens; a rule of seven, or one that mixes
    // the two, does not count.
    return rule.size() == lines[i].size() &&
           (rule == QString(rule.size(), u'=') || rule == QString(rule.size(), u'-'));
}

// Where the lines of the template stand unchanged as one block, or -1.
qsizetype FindBlock(const QStringList &lines, const QStringList &block, qsizetype from) {
    // The bound is the last start at which the block still fits, so a block longer than the text
    // gives -1 without any comparison.
    for (qsizetype i = from; i + block.size() <= lines.size(); ++i) {
        if (lines.mid(i, block.size()) == block)
            return i;
    }
    return -1;
}

class HelpText : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one loads the text again and none
    // sees changes of another.
    QStringList lines_ = wfw::ResourceTextLines(u"TEXT"_s, u"HILFETXT"_s);
};

TEST_F(HelpText, OpensWithTheTitleBlock) {
    // Guards the indexes up to 4 used below.
    ASSERT_GE(lines_.size(), 5);
    EXPECT_EQ(lines_[0], u"Wiegenfestwacht"_s);
    EXPECT_TRUE(lines_[1].contains(u"Programm"_s) && lines_[1].contains(u"Termine"_s));
    EXPECT_TRUE(lines_[3].startsWith(u"Autor"_s));
    EXPECT_TRUE(lines_[4].startsWith(u"Stand"_s));
}

TEST_F(HelpText, HasEverySectionInOrderAfterTheTableOfContents) {
    const qsizetype contents = lines_.indexOf(u"Inhalt"_s);
    ASSERT_GE(contents, 0);
    // Two positions start at the "Inhalt" line and only move forward, one through the table of
    // contents and one through the headings. A title out of order lies behind its position and is
    // not found.
    qsizetype entry = contents;
    qsizetype heading = contents;
    for (const QString &section : kSections) {
        // listed in the table of contents (the appendix entries indented) ...
        qsizetype next = entry + 1;
        while (next < lines_.size() && lines_[next].trimmed() != section)
            ++next;
        ASSERT_LT(next, lines_.size()) << "not in the contents: " << section.toStdString();
        entry = next;
        // ... and as an underlined heading later on, in the same order
        next = heading + 1;
        // Not trimmed, unlike the search above, and the line must be underlined, so a mere entry
        // in the table of contents is not taken for the heading.
        while (next < lines_.size() && !(lines_[next] == section && IsHeadingAt(lines_, next)))
            ++next;
        ASSERT_LT(next, lines_.size()) << "no heading: " << section.toStdString();
        heading = next;
    }
}

TEST_F(HelpText, AppendixReproducesBothTemplates) {
    // indexOf compares whole lines, so the indented entries in the table of contents do not match
    // and both positions are those of the headings.
    const qsizetype b = lines_.indexOf(u"B Die Geburtstagsliste Wiegenfestwacht.dat"_s);
    const qsizetype c = lines_.indexOf(u"C Die Terminliste Termine.dat"_s);
    ASSERT_GE(b, 0);
    ASSERT_GT(c, b);
    const QStringList birthdays = wfw::ResourceTextLines(u"TEXT"_s, u"GEBDATA"_s);
    const QStringList appointments = wfw::ResourceTextLines(u"TEXT"_s, u"TERMDATA"_s);
    ASSERT_GT(birthdays.size(), 10);
    ASSERT_GT(appointments.size(), 10);
    // A missing block gives -1, which fails the next check because b is at least 0.
    const qsizetype birthdaysAt = FindBlock(lines_, birthdays, b);
    EXPECT_GT(birthdaysAt, b);
    EXPECT_LT(birthdaysAt + birthdays.size(), c) << "the birthday template must stand under B";
    EXPECT_GT(FindBlock(lines_, appointments, c), c);
}

TEST_F(HelpText, FitsTheEditorWithoutWordWrap) {
    for (const QString &line : lines_)
        EXPECT_LE(line.size(), 78) << line.toStdString();
}

} // namespace
