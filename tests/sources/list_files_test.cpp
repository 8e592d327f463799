// SPDX-License-Identifier: GPL-3.0-or-later
// The birthday and appointment list files: entries, the due window, the purge.
#include "sources/ListFiles.h"
#include "test_files.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wfw;

namespace {} // namespace

// Covers reading the two list files and taking expired one-time appointments out of the second.
// Small cases go to BirthdayEntries, DueAppointmentEntries and PurgeLines as plain lists of lines.
// The others write bytes into a temporary folder and call the file functions, which look there for
// the list under its fixed name. The purge rewrites a file that people and other programs also
// edit, so its tests compare whole files byte by byte and look at encoding, line ends, owner, mode
// and lines added in the meantime.
TEST(BirthdayFile, SkipsBlankAndCommentLinesOnly) {
    const QStringList lines = {"; Geburtstagsliste", "29.02.1972 Herr Dieter Eifrig", "", "   \t",
                               " ; kein Kommentar",  "03.05.1980 Frau Erika Fleißig"};
    EXPECT_EQ(BirthdayEntries(lines),
              QStringList({"29.02.1972 Herr Dieter Eifrig", " ; kein Kommentar",
                           "03.05.1980 Frau Erika Fleißig"}));
}

// The window is checked on both sides: for 14 December the 13th and the 17th are in, the 12th and
// the 18th out.
TEST(AppointmentFile, KeepsEntriesFromYesterdayToThreeDaysAhead) {
    struct Case {
        QDate today;
        QString line;
        bool kept;
    };
    const QDate dec14(2025, 12, 14);
    // The year does not decide whether an entry is due, not even for one marked with @: 1990, 2007
    // and 2030 all count as this December. Unlike in the birthday list, blanks before a semicolon
    // do not stop the line from being a comment.
    const Case cases[] = {
        {dec14, "13.12.0000 A", true},
        {dec14, "14.12.1990 B", true},
        {dec14, "17.12.2030 C", true},
        {dec14, "15.12.2007 @9 Uhr D", true},
        {dec14, "12.12.0000 E", false},
        {dec14, "18.12.0000 F", false},
        {dec14, "  14.12.0000 eingerückt", true},
        {dec14, " ; 14.12.0000 Kommentar", false},
        {dec14, "14.12 kein Datum", false},
        {dec14, "4.12.0000 ohne Null", false},
        // Across the new year the occurrence is the one in the window.
        {QDate(2025, 12, 30), "01.01.0000 Neujahr", true},
        {QDate(2025, 12, 30), "02.01.2026 @Sekt", true},
        {QDate(2026, 1, 1), "31.12.0000 Silvester", true},
        {QDate(2026, 1, 1), "30.12.0000 zu früh", false},
        // 29 February falls on 1 March in a year without it, except for one-time entries.
        {QDate(2025, 3, 1), "29.02.1972 Hochzeitstag", true},
        {QDate(2025, 3, 1), "29.02.2024 @einmalig", false},
        {QDate(2024, 2, 29), "29.02.1972 Hochzeitstag", true},
    };
    // Each line is tried alone, so the size of the result says whether that line was kept.
    for (const Case &c : cases) {
        const QStringList due = DueAppointmentEntries({c.line}, c.today);
        EXPECT_EQ(due.size() == 1, c.kept) << c.line.toStdString();
        if (c.kept) {
            EXPECT_EQ(due.front(), c.line) << "handed on untrimmed";
        }
    }
}

TEST(AppointmentFile, PurgeRemovesOnlyExpiredOneTimeEntries) {
    // With 10 March as today, the 9th is still reminded of as yesterday and has to stay; the 8th
    // is the first day that may go.
    const QDate today(2025, 3, 10);
    // Only a readable date with a real year and an @ can expire. "08.03.2025 Arzt" comes back
    // every year, 0000 names no year, and 29.02.2025 and 1.3.2025 are no dates the purge can
    // judge, so they stay for their owner to correct. The indented entry of 2024 goes all the
    // same.
    const QStringList lines = {"; 08.03.2025 @Kommentar",  "08.03.2025 @10.00 X",
                               "09.03.2025 @10.00 Y",      "08.03.0000 @Z",
                               "08.03.2025 Arzt",          "",
                               "  01.01.2024 @eingerückt", "29.02.2025 @kein Datum",
                               "1.3.2025 @ohne Nullen"};
    EXPECT_EQ(
        PurgeLines(lines, today),
        QStringList({"; 08.03.2025 @Kommentar", "09.03.2025 @10.00 Y", "08.03.0000 @Z",
                     "08.03.2025 Arzt", "", "29.02.2025 @kein Datum", "1.3.2025 @ohne Nullen"}));
}

TEST(AppointmentFile, PurgeKeepsEncodingAndUntouchedFilesStayByteForByte) {
    QTemporaryDir dir;
    // The file functions put the file name directly behind the folder, so the slash has to be part
    // of it.
    const QString programDir = dir.path() + "/";
    const QString path = programDir + kAppointmentFileName;
    const QDate today(2025, 3, 10);
    struct Case {
        const char *name;
        QByteArray before;
        QByteArray after;
    };
    // Without an expired line the line ends stay as they are, except that a last line without one
    // gets CR LF; once a line is removed, those that stay end in CR LF. The UTF-16 texts hold NUL
    // bytes and need their lengths of 32 and 8 spelled out, as the text would otherwise end at the
    // first NUL. Some literals are broken in two because a following digit or letter such as "a"
    // or "e" would be read as part of the escape.
    const Case cases[] = {
        {"nothing expired, LF lines stay", "a\n08.03.2025 Arzt\n", "a\n08.03.2025 Arzt\n"},
        {"nothing expired, last line gets CR LF", "a\r\nb", "a\r\nb\r\n"},
        {"empty file stays empty", "", ""},
        {"cp1252 expired line removed",
         "B\xFC"
         "ro\r\n01.03.2025 @alt\r\n",
         "B\xFC"
         "ro\r\n"},
        {"utf8 with mark",
         "\xEF\xBB\xBF"
         "Gr\xC3\xBC\xC3\x9F"
         "e\n01.03.2025 @alt",
         "\xEF\xBB\xBF"
         "Gr\xC3\xBC\xC3\x9F"
         "e\r\n"},
        {"kept lines keep their bytes, line ends become CR LF",
         "x\x81\x8D\xFF\r01.03.2025 @alt\n \tB\r\n", "x\x81\x8D\xFF\r\n \tB\r\n"},
        {"a second mark after the mark stays",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\n01.03.2025 @alt\n",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\r\n"},
        {"utf16be",
         QByteArray("\xFE\xFF\0a\0\r\0"
                    "0\0"
                    "1\0.\0"
                    "0\0"
                    "3\0.\0"
                    "2\0"
                    "0\0"
                    "2\0"
                    "5\0 \0@\0x",
                    32),
         QByteArray("\xFE\xFF\0a\0\r\0\n", 8)},
        {"utf16le",
         QByteArray("\xFF\xFE\xFC\0\n\0"
                    "0\0"
                    "1\0.\0"
                    "0\0"
                    "3\0.\0"
                    "2\0"
                    "0\0"
                    "2\0"
                    "5\0 \0@\0x\0",
                    32),
         QByteArray("\xFF\xFE\xFC\0\r\0\n\0", 8)},
    };
    // All cases use the same path, each one overwriting what the case before it left.
    for (const Case &c : cases) {
        WriteBytes(path, c.before);
        PurgeExpiredAppointments(programDir, today);
        EXPECT_EQ(ReadBytes(path), c.after) << c.name;
    }
    QFile::remove(path);
    EXPECT_NO_THROW(PurgeExpiredAppointments(programDir, today)) << "a missing file is no error";
}

TEST(AppointmentFile, ReadersAppendToTheCallersList) {
    QTemporaryDir dir;
    const QString programDir = dir.path() + "/";
    WriteBytes(programDir + kBirthdayFileName, "; x\r\n14.12.1980 Herr Max Mustermann\r\n");
    // Seen from 14 December, the 20th lies beyond the three days ahead and stays out.
    WriteBytes(programDir + kAppointmentFileName, "14.12.0000 Feier\r\n20.12.0000 Später\r\n");
    QStringList records = {"vorher"};
    // This overload takes no days and hands on every entry, whatever its date; only the
    // appointments are narrowed to the window.
    ReadBirthdayFile(programDir, records);
    ReadAppointmentFile(programDir, QDate(2025, 12, 14), records);
    EXPECT_EQ(records,
              QStringList({"vorher", "14.12.1980 Herr Max Mustermann", "14.12.0000 Feier"}));
    QFile::remove(programDir + kBirthdayFileName);
    // A missing birthday list is an error for the reader, while the purge accepts a missing
    // appointment list.
    EXPECT_THROW(ReadBirthdayFile(programDir, records), FileError);
}

TEST(AppointmentFile, PurgeNeverLosesALineAppendedMeanwhile) {
    // A large file, purged again and again while another program appends lines to it
    // without any lock (as a text editor or a second login does).
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    // About 6 MB, 60 bytes a line, so that reading and rewriting take long enough for appended
    // lines to arrive in between. None of these lines has an @, so all of them must survive.
    QByteArray big;
    for (int i = 0; i < 100000; ++i)
        big += "24.12.0000 Weihnachten mit einem langen Text, Nummer " + QByteArray::number(i) +
               "\r\n";
    WriteBytes(path, big);
    QProcess appender;
    // Each round appends one expired line, which gives the purge something to remove, and one that
    // must stay, then sleeps between 0.00 and 0.29 seconds. RANDOM is a feature of bash, which is
    // why it is named here instead of sh. arg() fills both %1 and leaves the %d for printf.
    appender.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral("for i in $(seq 1 30); do printf '01.12.2025 @alt %d\\r\\n' "
                                   "$i >> '%1'; printf '15.12.2025 Zeile %d\\r\\n' $i >> '%1'; "
                                   "sleep 0.$((RANDOM % 3))$((RANDOM % 10)); done")
                        .arg(path)});
    ASSERT_TRUE(appender.waitForStarted());
    while (appender.state() != QProcess::NotRunning) {
        try {
            PurgeExpiredAppointments(dir.path() + QLatin1Char('/'), QDate(2025, 12, 14));
        } catch (const FileError &) {
            // Changed under every attempt: the purge gave up and said so, losing nothing.
        }
        // No event loop runs here, so QProcess notices the end of its child only inside such a
        // waiting call; without it state() would not change and the loop would not end.
        appender.waitForFinished(1);
    }
    // Now nobody else writes, so the purge must succeed and take out the expired lines that its
    // earlier attempts left.
    PurgeExpiredAppointments(dir.path() + QLatin1Char('/'), QDate(2025, 12, 14));
    const QByteArray after = ReadBytes(path);
    for (int i = 1; i <= 30; ++i)
        EXPECT_TRUE(after.contains("15.12.2025 Zeile " + QByteArray::number(i) + "\r\n")) << i;
    EXPECT_FALSE(after.contains("@alt"));
    // The original lines must still stand at the front, complete and in order, with the appended
    // ones behind them.
    EXPECT_TRUE(after.startsWith(big));
}

TEST(AppointmentFile, PurgeKeepsOwnerGroupAndMode) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    // The first line has expired, so the purge really has to rewrite the file; an untouched one
    // would keep its owner anyway.
    WriteBytes(path, "01.12.2025 @alt\r\n15.12.2025 neu\r\n");
    // The ids need no account on the machine. They differ from each other and from root's, so a
    // file created afresh by this root process, or a mix-up of user and group, would show.
    ASSERT_EQ(chown(QFile::encodeName(path).constData(), 12345, 23456), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    PurgeExpiredAppointments(dir.path() + QLatin1Char('/'), QDate(2025, 12, 14));
    EXPECT_EQ(ReadBytes(path), "15.12.2025 neu\r\n");
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 23456u);
    // st_mode also holds the file type, which the mask takes off before the comparison.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(AppointmentFile, OddLengthUtf16FileGainsNoBytes) {
    // UTF-16 with a byte too many at its end: the byte stays where it is and nothing is
    // added behind it, however often the purge runs.
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    // The last line has no line end on purpose: the spare byte follows its text directly.
    const QByteArray body =
        *EncodeText(QStringLiteral("01.12.2025 @alt\r\n15.12.2025 neu"), TextEncoding::Utf16LE);
    // Mark and body have an even number of bytes, so the "x" is half a UTF-16 unit that cannot be
    // decoded.
    WriteBytes(path, ByteOrderMark(TextEncoding::Utf16LE) + body + "x");
    PurgeExpiredAppointments(dir.path() + QLatin1Char('/'), QDate(2025, 12, 14));
    const QByteArray once = ReadBytes(path);
    // No CR LF is added after "neu", as it would be in a file of even length: it would have to go
    // in front of the stray byte or behind it.
    EXPECT_EQ(once, ByteOrderMark(TextEncoding::Utf16LE) +
                        *EncodeText(QStringLiteral("15.12.2025 neu"), TextEncoding::Utf16LE) + "x");
    // Nothing is expired any more, so these runs would show a file that grows a little each time.
    PurgeExpiredAppointments(dir.path() + QLatin1Char('/'), QDate(2025, 12, 14));
    PurgeExpiredAppointments(dir.path() + QLatin1Char('/'), QDate(2025, 12, 14));
    EXPECT_EQ(ReadBytes(path), once);
}

TEST(AppointmentFile, Utf32FileIsReadAndPurgedInItsEncoding) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    for (const TextEncoding encoding : {TextEncoding::Utf32LE, TextEncoding::Utf32BE}) {
        // The emoji lies beyond the 16-bit range: two units in a QString, but a single unit of
        // four bytes in UTF-32. It comes back intact only if the pair is joined on writing and
        // split on reading.
        WriteBytes(path, ByteOrderMark(encoding) +
                             *EncodeText(QStringLiteral("01.12.2025 @alt\r\n14.12.0000 Fest 😀\r\n"),
                                         encoding));
        QStringList due;
        ReadAppointmentFile(dir.path() + QLatin1Char('/'), QDate(2025, 12, 14), due);
        EXPECT_EQ(due, QStringList{QStringLiteral("14.12.0000 Fest 😀")});
        PurgeExpiredAppointments(dir.path() + QLatin1Char('/'), QDate(2025, 12, 14));
        EXPECT_EQ(ReadBytes(path),
                  ByteOrderMark(encoding) +
                      *EncodeText(QStringLiteral("14.12.0000 Fest 😀\r\n"), encoding));
    }
}

// NUL bytes that a writer at a stale place left before its line: the run reader and both
// list readers hand on the line without them, and the purge writes CR LF where a run stood
// (a run before the first line ends none and is dropped), keeping every character of the
// lines that stay; where CR LF would make the file longer than it was, each line keeps the
// line end it had, a NUL run as well.
TEST(AppointmentFile, NulRunLeftByAStaleWriterIsALineBreak) {
    QTemporaryDir dir;
    const QString programDir = dir.path() + "/";
    const QString path = programDir + kAppointmentFileName;
    const QByteArray nuls(4, '\0');
    const QDate today(2025, 3, 10);

    // The run follows a complete CR LF, so it must not add an empty line, nor stay in front of the
    // date, where it would keep the second entry from being read.
    WriteBytes(path, "09.03.2025 @Arzt\r\n" + nuls + "10.03.0000 Feier\r\n");
    QStringList due;
    ReadAppointmentFile(programDir, today, due);
    EXPECT_EQ(due, QStringList({"09.03.2025 @Arzt", "10.03.0000 Feier"}));
    WriteBytes(programDir + kBirthdayFileName,
               "01.01.1990 Herr A\r\n" + nuls + "10.03.1980 Frau B");
    QStringList birthdays;
    ReadBirthdayFile(programDir, birthdays);
    EXPECT_EQ(birthdays, QStringList({"01.01.1990 Herr A", "10.03.1980 Frau B"}));
    // With a set of days the reader hands on only birthdays that may be due then: Herr A of 1
    // January drops out, Frau B of 10 March stays. The run before her line must not hide her date
    // from this filter.
    BirthdayDays days;
    days.Add(today);
    QStringList dueBirthdays;
    ReadBirthdayFile(programDir, days, dueBirthdays);
    EXPECT_EQ(dueBirthdays, QStringList({"10.03.1980 Frau B"}));

    // Fourteen short lines make the last case come out too long: the file has 46 bytes before the
    // purge, while CR LF throughout would need 48 even without the expired line. The purge
    // therefore keeps each LF and the two NUL bytes, and 33 bytes remain.
    QByteArray lfLines;
    for (int i = 0; i < 14; ++i)
        lfLines += "x\n";
    // A run between two texts splits them into two lines, as with "a" and "b" or the expired entry
    // and "c"; a run at the very start or after the last line end adds no line. Bytes such as FC
    // and E4 must come through unchanged.
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"run after a line break", "a\r\n01.03.2025 @alt\r\n" + nuls + "B\xFC\r\n",
         "a\r\nB\xFC\r\n"},
        {"run inside a line's place and at the end",
         nuls + "a" + nuls + "b \xE4\r\n01.03.2025 @alt\r\n" + nuls, "a\r\nb \xE4\r\n"},
        {"run before an expired line", "a\r\n" + nuls + "01.03.2025 @alt" + nuls + "c",
         "a\r\nc\r\n"},
        {"CR LF would grow the file", lfLines + "y" + QByteArray(2, '\0') + "z\n01.03.2025 @\n",
         lfLines + "y" + QByteArray(2, '\0') + "z\n"},
    };
    for (const auto &c : cases) {
        WriteBytes(path, c.before);
        PurgeExpiredAppointments(programDir, today);
        EXPECT_EQ(ReadBytes(path), c.after) << c.name;
    }
}
