// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the list files, each finding held against what the readers and rules make of the
// line.
#include "Resources.h"
#include "reminder/AppointmentRules.h"
#include "reminder/BirthdayRules.h"
#include "sources/ListCheck.h"
#include "sources/ListFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wfw;

namespace {

// Holds a table of single list lines against the check and against the reminder code itself.
// CheckListLines must give each line the reason noted for it, or none where the line is a good
// entry, a comment or plain text. The same lines then go through the readers and rules for every
// day of two years, so that the check cannot call an entry dead that reminds, or pass one that
// does not. The remaining tests cover the templates among the resources, line numbers in a file
// with mixed line ends, and the wording of the summary.
struct Case {
    ListKind kind;
    const char *line;
    std::optional<FindingReason> reason;
};

using R = FindingReason;
constexpr ListKind kBirthdays = ListKind::Birthdays;
constexpr ListKind kAppointments = ListKind::Appointments;

// Neighbouring rows mark where one reason ends and the next begins: 31.04.1980 has the right shape
// but no such day, while 1.5.1980 lacks its zeros and cannot be read at all. A date stuck to the
// last word of a comment is reported, since an entry was probably typed there; a date at the start
// of a comment, or behind "Stand:", is not.
const Case kCases[] = {
    // Never reminds.
    {kBirthdays, "31.04.1980 Herr April", R::ImpossibleDate},
    {kBirthdays, "30.02.1980 Frau Februar", R::ImpossibleDate},
    {kBirthdays, "00.05.1980 Herr Null", R::ImpossibleDate},
    {kBirthdays, "12.13.1980 Herr Monat", R::ImpossibleDate},
    {kAppointments, "31.06.0000 Sommerfest", R::ImpossibleDate},
    {kBirthdays, "1.5.1980 Herr Ohnenull", R::UnreadableDate},
    {kBirthdays, "14,12.1980 Herr Komma", R::UnreadableDate},
    {kAppointments, "4.12.0000 ohne Null", R::UnreadableDate},
    {kAppointments, "14.12 Weihnachtsmarkt", R::UnreadableDate},
    {kBirthdays, " 14.12.1980 Herr Eingerückt", R::DateNotAtStart},
    {kBirthdays, "Herr Hinten 14.12.1980", R::DateNotAtStart},
    {kAppointments, "Zahnarzt am 14.12.2026", R::DateNotAtStart},
    {kBirthdays, "; Hier können eigene Einträge stehen24.12.1950 Herr Angehängt",
     R::GluedToComment},
    {kAppointments, "; Hier können eigene Einträge stehen24.12.0000 Weihnachten",
     R::GluedToComment},
    // Reminds, but not as meant.
    {kBirthdays, "14.12.80 Herr Zweistellig", R::YearNotFourDigits},
    {kAppointments, "24.12.00 Weihnachten", R::YearNotFourDigits},
    {kBirthdays, "14.12.1980Herr Angeklebt", R::MissingBlank},
    {kAppointments, "24.12.0000Weihnachten", R::MissingBlank},
    {kBirthdays, "14.12.1980      ", R::MissingName},
    {kAppointments, "24.12.0000 @ ", R::MissingText},
    {kBirthdays, "14", R::VagueDate},
    // Fine, or no entry at all.
    {kBirthdays, "29.02.1972 Herr Dieter Eifrig", std::nullopt},
    {kBirthdays, "14.12.0000 Frau Ohnejahr", std::nullopt},
    {kBirthdays, "14.12.1980\tHerr Tabulator", std::nullopt},
    {kBirthdays, "; 29.03.1943 Herr Max Mustermann", std::nullopt},
    {kBirthdays, ";14.12.1980 Herr Auskommentiert", std::nullopt},
    {kBirthdays, " ; Kommentar hinter Leerzeichen", std::nullopt},
    {kBirthdays, "Arbeitskollegen", std::nullopt},
    {kBirthdays, "   \t", std::nullopt},
    {kAppointments, "29.02.1972 Hochzeitstag", std::nullopt},
    {kAppointments, "29.02.2024 @einmalig", std::nullopt},
    {kAppointments, "05.03.2007 @10.00 Arzttermin", std::nullopt},
    {kAppointments, "  ; 14.12.0000 Kommentar", std::nullopt},
    {kAppointments, "; Stand:01.01.2020", std::nullopt},
    {kAppointments, "; 11.11.0000 11.11 Uhr - Karnevalsauftakt", std::nullopt},
    {kAppointments, "wiederkehrende Termine", std::nullopt},
};

// Whether the line, alone in its file, gives a reminder on any day of a common and a leap
// year, read and turned into sentences as a run does.
bool EverReminds(ListKind kind, const QString &line) {
    // 365 days of 2023 and 366 of 2024. The leap year is needed for "29.02.2024 @einmalig", which
    // is not moved to 1 March as a yearly entry is.
    for (QDate today(2023, 1, 1); today.year() <= 2024; today = today.addDays(1)) {
        // A birthday line has to pass the entry test and the day filter before a sentence is built
        // from it; for appointments DueAppointmentEntries does both steps in one.
        if (kind == kBirthdays) {
            const BirthdayDays days = BirthdayReminderDays(today, 0);
            if (IsBirthdayEntry(line) && days.MayRemind(line) &&
                !BuildBirthdayReminders({line}, today, 0).IsEmpty())
                return true;
        } else if (!BuildAppointmentReminders(DueAppointmentEntries({line}, today), today)
                        .isEmpty()) {
            return true;
        }
    }
    // Reached only after all 731 days went by without a reminder.
    return false;
}

// Gives the one reason found for a line, or nothing. It also holds the check to a single finding
// per line, numbered from 1.
std::optional<FindingReason> ReasonOf(ListKind kind, const QString &line) {
    const std::vector<ListFinding> findings = CheckListLines({line}, kind, "liste.dat");
    if (findings.empty())
        return std::nullopt;
    // The list is not empty here, so front() is valid even if this expectation fails, which does
    // not end the function.
    EXPECT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings.front().line, 1);
    return findings.front().reason;
}

} // namespace

TEST(ListCheck, NamesEachMalformedLineWithItsReason) {
    for (const Case &c : kCases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(ReasonOf(c.kind, line), c.reason) << c.line;
    }
}

// The check and the readers must never disagree: a line named as never reminding gives no
// reminder on any day, every other entry gives one on some day.
TEST(ListCheck, AgreesWithTheReadersOnWhatNeverReminds) {
    for (const Case &c : kCases) {
        const QString line = QString::fromUtf8(c.line);
        // IsBirthdayEntry takes a semicolon for a comment only in the first column, so " ;
        // Kommentar hinter Leerzeichen" passes it. The trimmed test sorts such lines out, as the
        // check does.
        const bool isEntry = c.kind == kBirthdays
                                 ? IsBirthdayEntry(line) && !line.trimmed().startsWith(';')
                                 : !line.trimmed().isEmpty() && !line.trimmed().startsWith(';');
        // at(0) needs a line that is not empty, which isEntry has established before the && gets
        // to it.
        const bool looksDated = isEntry && line.at(0).isDigit();
        // Three outcomes: a line with a reason reminds exactly if that reason is not a "never"
        // one, as with a missing blank; a line without a reason that begins with a digit must
        // remind on some day; anything else, such as "Arbeitskollegen", must stay silent.
        if (c.reason)
            EXPECT_EQ(EverReminds(c.kind, line), !NeverReminds(*c.reason)) << c.line;
        else if (looksDated)
            EXPECT_TRUE(EverReminds(c.kind, line)) << c.line;
        else
            EXPECT_FALSE(EverReminds(c.kind, line)) << c.line;
    }
}

TEST(ListCheck, FindsNothingInTheTemplates) {
    for (const auto &[name, kind] :
         {std::pair{"GEBDATA", kBirthdays}, {"TERMDATA", kAppointments}}) {
        const QStringList lines = ResourceTextLines("TEXT", name);
        // Without lines the check below would find nothing and pass for no good reason.
        ASSERT_FALSE(lines.isEmpty()) << name;
        EXPECT_TRUE(CheckListLines(lines, kind, name).empty()) << name;
    }
}

TEST(ListCheck, GivesFileAndLineNumberOfEachFindingInALongerList) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixed line ends: CR LF, a lone LF and a lone CR each end one line, as the readers count.
    file.write("; Terminliste\r\n24.12.0000 Weihnachten\n31.04.0000 April\r\r\n"
               "Zahnarzt am 14.12.2026\r\n");
    // Closing writes out what QFile still buffers, before the check opens the same path.
    file.close();
    // The CR after "April" ends the third line, and the CR LF behind it ends an empty fourth one,
    // so "Zahnarzt" stands on the fifth.
    const std::vector<ListFinding> findings = CheckListFile(path, kAppointments);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(FindingText(findings[0]), path + ":3: Datum gibt es nicht: 31.04.0000 April");
    EXPECT_EQ(FindingText(findings[1]),
              path + ":5: Datum steht nicht am Zeilenanfang, kein Eintrag: Zahnarzt am 14.12.2026");
}

TEST(ListCheck, SummarySaysHowManyEntriesNeverRemind) {
    // The findings differ in nothing but their reason: the summary counts findings, not distinct
    // lines.
    const auto finding = [](FindingReason reason) { return ListFinding{"f", 1, "x", reason}; };
    EXPECT_EQ(FindingsSummary({}), QString());
    EXPECT_EQ(FindingsSummary({finding(R::ImpossibleDate)}),
              "1 Eintrag wird nie erinnert – Listen prüfen");
    EXPECT_EQ(FindingsSummary({finding(R::ImpossibleDate), finding(R::GluedToComment),
                               finding(R::UnreadableDate)}),
              "3 Einträge werden nie erinnert – Listen prüfen");
    // A missing blank still reminds, so a single finding of that sort changes the wording from
    // "nie" to "nie oder falsch" for the whole count.
    EXPECT_EQ(FindingsSummary({finding(R::ImpossibleDate), finding(R::MissingBlank)}),
              "2 Einträge werden nie oder falsch erinnert – Listen prüfen");
}
