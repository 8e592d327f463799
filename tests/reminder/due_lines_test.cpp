// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder run reads only the lines that can be due, judged by their bytes before they
// are decoded: over generated list files in every encoding the reader knows, on many days,
// it must give what reading every line gives, line for line and sentence for sentence.
#include "common/TextFile.h"
#include "reminder/AppointmentRules.h"
#include "reminder/BirthdayRules.h"
#include "reminder/ReminderRun.h"
#include "sources/ListFiles.h"
#include "test_files.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace wfw;

namespace {

// A list file line of any sort the files hold, and of the damage they may carry: dates
// with and without year, one-time entries, 29 February, impossible dates, short lines,
// comments, blank lines, leading and trailing blanks and control characters, text beyond
// ASCII at every place of the line's beginning.
QString RandomLine(QRandomGenerator &random) {
    // The names mix plain ASCII, accented letters, a no-break space and an emoji, which takes four
    // bytes in UTF-8 and two units in UTF-16. The empty name gives a line that ends with the blank
    // after its date.
    static const QStringList kNames = {
        QStringLiteral("Herr Max Mustermann"), QStringLiteral("Frau Erika Musterfrau"),
        QStringLiteral("Ärger mit €uro"),      QStringLiteral("@10.00 Besprechung"),
        QStringLiteral("@Zahnarzt"),           QStringLiteral("Zoë \u00A0Straße"),
        QStringLiteral("Jahrestag 😀"),         QString()};
    static const QStringList kOdd = {"",
                                     " ",
                                     ";",
                                     "; 14.12.2025 @x",
                                     "1",
                                     "12.1",
                                     "1.3.2025",
                                     "\t",
                                     "14.12",
                                     "14.12.",
                                     "32.13.2025 @x",
                                     "ä4.12.2025 X",
                                     "14.1ä.0000 X",
                                     "14.12.2025\u00A0@X",
                                     "14.12.2025ä@X",
                                     "\x01\x02",
                                     "14 12 2025 X"};
    // Kind 0, one draw in ten, returns an entry of kOdd as it stands, without the changes made
    // further down. Kind 1 gives 29 February. The other kinds draw freely: bounded leaves out its
    // upper end, so days run from 1 to 32 and months from 1 to 13, and dates such as 32.13. turn
    // up.
    const quint32 kind = random.bounded(10);
    if (kind == 0)
        return kOdd.at(int(random.bounded(kOdd.size())));
    const int day = kind == 1 ? 29 : int(random.bounded(1, 33));
    const int month = kind == 1 ? 2 : int(random.bounded(1, 14));
    // About half the dated lines get year 0, written 0000. The others get 2022 to 2027, so the
    // days of the first two tests, in 2024 to 2026, have entry years on both sides.
    const int year = random.bounded(2) ? 0 : int(random.bounded(2022, 2028));
    // Day 3, month 7 and year 0 give "03.07.0000 ". The name is joined after the numbers are
    // filled in, so nothing in it can be taken for a placeholder.
    QString line = QStringLiteral("%1.%2.%3 ")
                       .arg(day, 2, 10, QLatin1Char('0'))
                       .arg(month, 2, 10, QLatin1Char('0'))
                       .arg(year, 4, 10, QLatin1Char('0')) +
                   kNames.at(int(random.bounded(kNames.size())));
    if (random.bounded(8) == 0)
        line.prepend(random.bounded(2) ? QStringLiteral("  ") : QStringLiteral("\t"));
    if (random.bounded(8) == 0)
        line.append(random.bounded(2) ? QStringLiteral("  ") : QStringLiteral("\t\x01"));
    // The place runs from 0 to 14, or to the end of a shorter line; the + 1 is needed because
    // bounded leaves out its upper end. The letter takes one byte in Windows-1252 but two in
    // UTF-8, so the rest of the date sits at different byte offsets.
    if (random.bounded(12) == 0) // a character beyond ASCII somewhere in the beginning
        line.insert(int(random.bounded(qMin(line.size(), 14) + 1)), QChar(0xE4));
    return line;
}

struct Encoded {
    const char *name;
    QByteArray bytes;
};

// The same lines in every encoding, with CR LF, CR or LF after them (the last one maybe
// without). UTF-8 with a mark also gets a byte that is no UTF-8.
std::vector<Encoded> EncodedFiles(quint32 seed, int lines) {
    // The same seed gives the same lines in each run, so a failure can be repeated. Lines and ends
    // are drawn once, before anything is encoded, and share their index.
    QRandomGenerator random(seed);
    QStringList text;
    QStringList ends;
    for (int i = 0; i < lines; ++i) {
        text << RandomLine(random);
        // CR LF stands twice, so it ends about half the lines. An empty line with LF after a line
        // with CR puts both bytes side by side, so the file may not read back as the number of
        // lines drawn; the tests compare readings of the same bytes and do not count on it.
        static const char *kEnds[] = {"\r\n", "\r\n", "\n", "\r"};
        ends << QString::fromLatin1(kEnds[random.bounded(4)]);
    }
    // last() needs a list that is not empty, so lines must be at least 1.
    if (random.bounded(2))
        ends.last().clear();
    const auto encode = [&](TextEncoding encoding, bool mark) {
        QByteArray bytes = mark ? ByteOrderMark(encoding) : QByteArray();
        for (int i = 0; i < text.size(); ++i) {
            QString line = text.at(i);
            // Windows-1252 has no emoji, so a letter it does have takes the place before the line
            // is encoded and its value is taken.
            if (encoding == TextEncoding::Windows1252)
                line.replace(QStringLiteral("😀"), QStringLiteral("ß"));
            bytes += EncodeText(line + ends.at(i), encoding).value();
        }
        return bytes;
    };
    // The order is fixed: the damage below goes to index 1, and the reminder test pairs two such
    // lists by index.
    std::vector<Encoded> files = {
        {"UTF-8", encode(TextEncoding::Utf8, false)},
        {"UTF-8 with mark", encode(TextEncoding::Utf8, true)},
        {"UTF-16 LE", encode(TextEncoding::Utf16LE, true)},
        {"UTF-16 BE", encode(TextEncoding::Utf16BE, true)},
        {"UTF-32 LE", encode(TextEncoding::Utf32LE, true)},
        {"UTF-32 BE", encode(TextEncoding::Utf32BE, true)},
        {"Windows-1252", encode(TextEncoding::Windows1252, false)},
    };
    // This is the first byte of a two-byte character, put in the middle of the file, wherever that
    // falls in a line.
    files[1].bytes.insert(files[1].bytes.size() / 2, "\xC3");
    // Index 3 is just behind the three bytes of the mark, which stays whole. The two bytes begin a
    // four-byte character that the start of the first line cannot complete.
    files[1].bytes.insert(3, "\xF0\x9F");
    return files;
}

// Holds copies, so the lines outlast the callback that delivered them. Two lines are equal when
// both their bytes and their decoded text agree.
struct Line {
    QByteArray raw;
    QString text;
    bool operator==(const Line &) const = default;
};

// Hands the test to the reader, which decides what to deliver; its result is held against that of
// Full for the same content and the same test.
template <typename Keep> std::vector<Line> Fast(const TextFileContent &content, Keep keep) {
    std::vector<Line> lines;
    content.ForEachLineWhere(keep, [&](const TextLine &line) {
        lines.push_back({line.raw.toByteArray(), line.text.toString()});
    });
    return lines;
}

// The reference: each line is delivered with its text, and the test is applied here, so no
// shortcut of the reader can affect the choice.
template <typename Keep> std::vector<Line> Full(const TextFileContent &content, Keep keep) {
    std::vector<Line> lines;
    content.ForEachLine([&](const TextLine &line) {
        if (keep(line.text))
            lines.push_back({line.raw.toByteArray(), line.text.toString()});
    });
    return lines;
}

} // namespace

TEST(DueLines, LinesJudgedByTheirBytesAreTheLinesEveryLineGives) {
    size_t dueSeen = 0;
    size_t remindingSeen = 0;
    for (const quint32 seed : {1u, 2u, 3u}) {
        for (const Encoded &file : EncodedFiles(seed, 400)) {
            // Decoded once for each file; the days below change only the tests put to the lines,
            // not the content.
            const TextFileContent content = DecodeTextFile(file.bytes);
            // Every day of a leap year and of the turn into the next year.
            for (QDate today(2024, 1, 1); today <= QDate(2025, 3, 5); today = today.addDays(1)) {
                const AppointmentWindow window(today);
                const auto due = [&](QStringView line) { return window.Contains(line); };
                const auto expired = [&](QStringView line) {
                    return IsExpiredOneTime(line, today);
                };
                const std::vector<Line> dueLines = Fast(content, due);
                ASSERT_EQ(dueLines, Full(content, due)) << file.name << " " << seed;
                // Two empty lists are equal too, so the sizes are added up and checked at the end.
                // Without that, a reader and a rule that let nothing through would pass.
                dueSeen += dueLines.size();
                ASSERT_EQ(Fast(content, expired), Full(content, expired)) << file.name;
                for (const int interval : {3, 0}) {
                    const BirthdayDays days = BirthdayReminderDays(today, interval);
                    const auto mayRemind = [&](QStringView line) { return days.MayRemind(line); };
                    const std::vector<Line> reminding = Fast(content, mayRemind);
                    ASSERT_EQ(reminding, Full(content, mayRemind)) << file.name;
                    remindingSeen += reminding.size();
                }
            }
        }
    }
    EXPECT_GT(dueSeen, 1000u);
    EXPECT_GT(remindingSeen, 1000u);
}

TEST(DueLines, ReminderFromDueLinesIsTheReminderFromEveryLine) {
    QTemporaryDir dir;
    const QString programDir = dir.path() + QLatin1Char('/');
    const std::vector<Encoded> birthdays = EncodedFiles(11, 2000);
    // Another seed than for the birthdays, so the two list files differ, while the same index
    // still means the same encoding.
    const std::vector<Encoded> appointments = EncodedFiles(12, 2000);
    for (size_t i = 0; i < birthdays.size(); ++i) {
        WriteBytes(programDir + kBirthdayFileName, birthdays[i].bytes);
        WriteBytes(programDir + kAppointmentFileName, appointments[i].bytes);
        // Read in full once for each encoding; the expected reminders for each interval and day
        // are built from these lists, while GatherReminderLines gets just the folder and reads for
        // itself.
        const QStringList everyBirthday = ReadTextLines(programDir + kBirthdayFileName);
        const QStringList everyAppointment = ReadTextLines(programDir + kAppointmentFileName);
        for (const int interval : {3, 1, 0}) {
            RunOptions options;
            options.UseBirthdayFile = true;
            options.UseAppointmentFile = true;
            options.RoundBirthdayInterval = interval;
            options.ProgramDir = programDir;
            // The days lie around the end of February in a leap year and in a common year, and
            // around the turn of the year, where a span of days crosses a month or year; the day
            // in June lies far from both.
            for (const QDate today : {QDate(2024, 2, 27), QDate(2024, 2, 29), QDate(2025, 2, 28),
                                      QDate(2025, 3, 1), QDate(2025, 12, 29), QDate(2025, 12, 31),
                                      QDate(2026, 1, 1), QDate(2025, 6, 13)}) {
                const ReminderLines lines = GatherReminderLines(options, today);
                EXPECT_EQ(lines.birthdays.ToStringList(),
                          BuildBirthdayReminders(BirthdayEntries(everyBirthday), today, interval)
                              .ToStringList())
                    << birthdays[i].name << " " << today.toString(Qt::ISODate).toStdString();
                EXPECT_EQ(lines.appointments.ToStringList(),
                          BuildAppointmentReminders(DueAppointmentEntries(everyAppointment, today),
                                                    today))
                    << appointments[i].name;
                // Guards against comparing nothing with nothing: at least one of the two sources
                // must give a reminder on each of these days.
                ASSERT_FALSE(lines.birthdays.IsEmpty() && lines.appointments.IsEmpty());
            }
        }
    }
}

TEST(DueLines, PurgeKeepsTheFileAndOnlyItsUnexpiredLines) {
    QTemporaryDir dir;
    const QString programDir = dir.path() + QLatin1Char('/');
    const QString path = programDir + kAppointmentFileName;
    for (const Encoded &file : EncodedFiles(21, 300)) {
        // No generated year lies before 2022 and none after 2027, so the first day precedes the
        // dated entries' years and the last one follows them, with a day in between.
        for (const QDate today : {QDate(2022, 1, 1), QDate(2025, 3, 1), QDate(2028, 1, 10)}) {
            QByteArray bytes = file.bytes;
            const TextFileContent content = DecodeTextFile(bytes);
            // The added line break is written in the file's own encoding; in UTF-16 LE it is the
            // four bytes 0D 00 0A 00.
            if (!content.endsWithLineBreak && content.Dangling().isEmpty())
                bytes += EncodeText(QStringLiteral("\r\n"), content.encoding).value();
            WriteBytes(path, bytes);
            // The inode number identifies the file itself; a new file renamed over the path would
            // bring another one. The word struct is needed because the function stat hides the
            // type of the same name.
            struct stat before {};
            ASSERT_EQ(stat(QFile::encodeName(path).constData(), &before), 0);
            // The expected lines must be worked out before the purge, which rewrites the file they
            // are read from.
            const QStringList lines = ReadTextLines(path);
            const QStringList kept = PurgeLines(lines, today);
            PurgeExpiredAppointments(programDir, today);
            struct stat after {};
            ASSERT_EQ(stat(QFile::encodeName(path).constData(), &after), 0);
            EXPECT_EQ(ReadTextLines(path), kept) << file.name;
            // Rewritten in place: the file itself stays, whether an entry had expired or not.
            EXPECT_EQ(after.st_ino, before.st_ino) << file.name;
        }
    }
}
