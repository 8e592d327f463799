// SPDX-License-Identifier: GPL-3.0-or-later
// Stores written by real address book and calendar programs, read (and written) by ours.
#include "outlook/Outlook.h"
#include "sources/IcsReader.h"
#include "sources/OutlookAppointments.h"
#include "sources/OutlookBirthdays.h"
#include "test_text.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wfw;

namespace {

// A fixed day keeps the results independent of the clock. Dates elsewhere in the tests, such as
// the khal listing from 13.12.2025 to 16.12.2025, are written out relative to it and must move
// with it.
const QDate kToday(2025, 12, 14);

// googletest builds a new fixture for each test, so every test starts with empty stores. khard and
// khal are configured to write below root_, the same directory UseStore hands to our store; that
// shared path is what lets one side read what the other wrote.
class Tools : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        home_ = dir_.path() + QStringLiteral("/home");
        root_ = dir_.path() + QStringLiteral("/pim");
        QDir().mkpath(root_ + QStringLiteral("/kontakte/privat"));
        QDir().mkpath(root_ + QStringLiteral("/kalender/arbeit"));
        QDir().mkpath(root_ + QStringLiteral("/kalender/familie"));
        // /bin/true stands in for both editors because it exits at once, so khard cannot stop to
        // wait for a person. The preferred version applies to cards made without --vcard-version,
        // which is why Max's card and Erika's differ in format.
        WriteBytes(home_ + QStringLiteral("/.config/khard/khard.conf"),
                   QStringLiteral("[addressbooks]\n[[privat]]\npath = %1/kontakte/privat\n"
                                  "[general]\neditor = /bin/true\nmerge_editor = /bin/true\n"
                                  "[vcard]\npreferred_version = 3.0\n")
                       .arg(root_)
                       .toUtf8());
        // The day-first formats must match the dates the tests pass on the command line and the
        // ones they cut out of khal's listing. arg() replaces both %1 markers with the root and
        // leaves %H, %d and the like alone, since a place marker needs a digit.
        WriteBytes(home_ + QStringLiteral("/.config/khal/config"),
                   QStringLiteral(
                       "[calendars]\n[[arbeit]]\npath = %1/kalender/arbeit\n"
                       "[[familie]]\npath = %1/kalender/familie\n"
                       "[locale]\ntimeformat = %H:%M\ndateformat = %d.%m.%Y\n"
                       "longdateformat = %d.%m.%Y\ndatetimeformat = %d.%m.%Y %H:%M\n"
                       "longdatetimeformat = %d.%m.%Y %H:%M\nlocal_timezone = Europe/Berlin\n"
                       "default_timezone = Europe/Berlin\n[default]\ndefault_calendar = arbeit\n")
                       .arg(root_)
                       .toUtf8());
    }

    // Runs a program with the temporary home; its standard output, or a test failure.
    QString Run(const QString &program, const QStringList &arguments,
                const QByteArray &input = {}) {
        QProcess process;
        // Starting from the system environment keeps PATH and the rest; the entries below then
        // steer the tools away from the user's own configuration, data and cache.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_ + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           home_ + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_ + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.write(input);
        // Closing the channel after the input gives the program an end of file. Without it, a tool
        // that reads its standard input to the end would wait until the timeout.
        process.closeWriteChannel();
        process.waitForFinished(60000);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        // EXPECT is used because ASSERT needs a function returning void. A failed run is therefore
        // reported with its command line and error output, and the caller still receives whatever
        // was printed.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0)
            << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
            << process.readAllStandardError().toStdString();
        return output;
    }

    std::unique_ptr<ScopedOutlookFactory> UseStore() const {
        // The lambda captures this local copy; naming root_ inside it would capture the fixture
        // pointer instead. The time passed along is midnight of the day before, so 14.12.2025
        // gives 13.12.2025 00:00.
        const QString root = root_;
        return std::make_unique<ScopedOutlookFactory>([root](const QDate &today) {
            return CreateOutlookApplication(root, QDateTime(today.addDays(-1), QTime(0, 0)));
        });
    }

    // Deletes the directory with every store in it when the fixture is destroyed.
    QTemporaryDir dir_;
    QString home_;
    QString root_;
};

TEST_F(Tools, ContactsOfKhardAreReadAndStayReadableAfterSavingTheGender) {
    Run(QStringLiteral("khard"), {"new", "-a", "privat"},
        "Formatted name : Herr Max Mustermann\nFirst name : Max\nLast name : Mustermann\n"
        "Birthday : 1980-12-14\nOrganisation : Muster GmbH\nTitle : Dr.\n"
        "Phone :\n    home : +49 30 1234567\n    work : 030 7654321\n    cell : 0171 555666\n"
        "Email :\n    home : max@example.org\n");
    // This card covers version 4.0 and a birthday without a year, which the birthday list shows as
    // year 0000.
    Run(QStringLiteral("khard"), {"new", "-a", "privat", "--vcard-version", "4.0"},
        "First name : Erika\nLast name : Fleißig\nBirthday : --12-15\nPhone :\n    cell : 0172 "
        "123\n");
    // Without a birthday this contact must stay out of the birthday list, yet it still counts
    // among the three items of the folder.
    Run(QStringLiteral("khard"), {"new", "-a", "privat"},
        "First name : Ohne\nLast name : Geburtstag\n");

    const auto store = UseStore();
    QStringList birthdays;
    ReadOutlookBirthdays(birthdays, kToday);
    birthdays.sort(); // khard names its files at random
    // Erika has no gender yet, so the four-character salutation column in front of her name is
    // blank. Max's "Herr" is already part of his formatted name.
    EXPECT_EQ(birthdays, QStringList({QStringLiteral("14.12.1980 Herr Max Mustermann"),
                                      QStringLiteral("15.12.0000      Erika Fleißig")}));

    ObjectRef application = CreateOleObject(QStringLiteral("Outlook.Application"), kToday);
    const ObjectRef items = application->Call(QStringLiteral("GetNameSpace"), {"MAPI"})
                                .ToObject()
                                ->Call(QStringLiteral("GetDefaultFolder"), {10})
                                .ToObject()
                                ->Get(QStringLiteral("Items"))
                                .ToObject();
    // Stops here on a wrong count, as the loop below fetches items 1 to 3 by number.
    ASSERT_EQ(items->Get(QStringLiteral("Count")).ToInt(), 3);
    const QString folder = root_ + QStringLiteral("/kontakte/privat/");
    for (int i = 1; i <= 3; ++i) {
        const ObjectRef contact = items->Call(QStringLiteral("Item"), {i}).ToObject();
        // The file names are random, so the position of a contact says nothing about who it is;
        // the first name picks the checks.
        const QString first = contact->Get(QStringLiteral("FirstName")).ToText();
        if (first == QLatin1String("Erika")) {
            EXPECT_EQ(contact->Get(QStringLiteral("MobileTelephoneNumber")).ToText(),
                      QStringLiteral("0172 123"));
        } else if (first == QLatin1String("Max")) {
            EXPECT_EQ(contact->Get(QStringLiteral("HomeTelephoneNumber")).ToText(),
                      QStringLiteral("+49 30 1234567"));
            EXPECT_EQ(contact->Get(QStringLiteral("BusinessTelephoneNumber")).ToText(),
                      QStringLiteral("030 7654321"));
            EXPECT_EQ(contact->Get(QStringLiteral("CompanyName")).ToText(),
                      QStringLiteral("Muster GmbH"));
            EXPECT_EQ(contact->Get(QStringLiteral("Email1Address")).ToText(),
                      QStringLiteral("max@example.org"));
        } else {
            // The third contact has no numbers to compare and is not saved, so its card stays as
            // khard wrote it.
            continue;
        }
        // Find the card's file by its name and check that only the gender line was added.
        QString path;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.vcf")}))
            if (ReadBytes(folder + name)
                    .contains(("FN:" + contact->Get(QStringLiteral("Fullname")).ToText()).toUtf8()))
                path = folder + name;
        ASSERT_FALSE(path.isEmpty());
        const QByteArray before = ReadBytes(path);
        const bool version4 = before.contains("VERSION:4.0");
        // The bytes must be read before this change is saved. Value 1 has to arrive as F in
        // Erika's 4.0 card, and value 2 as Male in Max's 3.0 card, where the property is X-GENDER.
        contact->Set(QStringLiteral("Gender"), first == QLatin1String("Erika") ? "1" : "2");
        contact->Call(QStringLiteral("Save"));
        QByteArray expected = before;
        expected.insert(before.indexOf("END:VCARD"),
                        version4 ? QByteArray("GENDER:F\r\n") : QByteArray("X-GENDER:Male\r\n"));
        // Comparing whole files also catches reordered properties, refolded lines or changed line
        // endings, which a search for the new line would miss.
        EXPECT_EQ(ReadBytes(path), expected);
    }

    // A fresh read must now show "Frau" in the column that was blank before, while Max's line
    // stays the same.
    QStringList afterSave;
    ReadOutlookBirthdays(afterSave, kToday);
    afterSave.sort();
    EXPECT_EQ(afterSave, QStringList({QStringLiteral("14.12.1980 Herr Max Mustermann"),
                                      QStringLiteral("15.12.0000 Frau Erika Fleißig")}));
    // khard still reads every card.
    const QString listed = Run(QStringLiteral("khard"), {"list", "--parsable"});
    EXPECT_TRUE(listed.contains(QStringLiteral("Erika Fleißig"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Max Mustermann"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Ohne Geburtstag"))) << listed.toStdString();
    const QString shown = Run(QStringLiteral("khard"), {"show", "Erika"});
    EXPECT_TRUE(shown.contains(QStringLiteral("0172 123"))) << shown.toStdString();
}

TEST_F(Tools, EventsOfKhalFromEveryCalendarInTheWindow) {
    Run(QStringLiteral("khal"), {"new", "-a", "arbeit", "-l", "Praxis Dr. Weh", "15.12.2025",
                                 "10:30", "11:15", "Zahnarzt"});
    // The same appointment in a second calendar must appear once in the result.
    Run(QStringLiteral("khal"), {"new", "-a", "familie", "-l", "Praxis Dr. Weh", "15.12.2025",
                                 "10:30", "11:15", "Zahnarzt"});
    // An all-day event: its expected line has neither a time nor a duration.
    Run(QStringLiteral("khal"), {"new", "-a", "familie", "16.12.2025", "Betriebsausflug"});
    // The series starts on 03.11.2025; six weeks, or 42 days, later it falls on 15.12.2025, the
    // occurrence expected below.
    Run(QStringLiteral("khal"),
        {"new", "-a", "arbeit", "-r", "weekly", "03.11.2025", "09:00", "10:00", "Teamrunde"});
    // Starts in the last minute of the window and ends after it. The start decides, and the
    // duration stays the full 30 minutes. The next event starts one minute later, at midnight, and
    // must be left out.
    Run(QStringLiteral("khal"),
        {"new", "-a", "arbeit", "17.12.2025", "23:59", "18.12.2025", "00:29", "Spätschicht"});
    Run(QStringLiteral("khal"), {"new", "-a", "arbeit", "18.12.2025", "00:00", "01:00", "Zu spät"});
    Run(QStringLiteral("khal"),
        {"new", "-a", "familie", "12.12.2025", "20:00", "21:00", "Zu früh"});

    const auto store = UseStore();
    QStringList lines;
    ReadOutlookAppointments(lines, kToday);
    // The lines are compared unsorted, so their order is tested too: Teamrunde was created after
    // Zahnarzt but comes first by time.
    EXPECT_EQ(
        lines,
        QStringList({QStringLiteral("15.12.2025 @09:00:00 Teamrunde, Dauer: 60 min"),
                     QStringLiteral("15.12.2025 @10:30:00 Zahnarzt, Praxis Dr. Weh, Dauer: 45 min"),
                     QStringLiteral("16.12.2025 Betriebsausflug"),
                     QStringLiteral("17.12.2025 @23:59:00 Spätschicht, Dauer: 30 min")}));
}

// "DD.MM HH:MM Subject" of an appointment line of either reader (the time empty for an
// all-day one): what both readers must agree on.
QString Occurrence(const QString &line) {
    // Skips the date and its blank, 11 characters. "15.12.2025 @10:30:00 Zahnarzt, Praxis Dr. Weh,
    // Dauer: 45 min" ends up as "15.12 10:30 Zahnarzt", and "16.12.2025 Betriebsausflug" as "16.12
    // Betriebsausflug" with two blanks around the empty time.
    QString rest = line.mid(11);
    QString time;
    // The time may come with or without the @ sign. Without it, a colon as third character marks a
    // time, so an all-day subject in the test data must not have one there.
    if (rest.startsWith(QLatin1Char('@')) || (rest.size() > 8 && rest.at(2) == QLatin1Char(':'))) {
        const qsizetype at = rest.startsWith(QLatin1Char('@')) ? 1 : 0;
        time = rest.mid(at, 5);
        // Drops the eight characters of HH:MM:SS and the blank after them.
        rest = rest.mid(at + 9);
    }
    // With no comma, indexOf gives -1 and left() then returns the whole text. A subject that
    // itself contains a comma would be cut at it.
    return line.left(5) + QLatin1Char(' ') + time + QLatin1Char(' ') +
           rest.left(rest.indexOf(QLatin1Char(',')));
}

// Repeating events of every kind, written by Python's icalendar library and by khal, and
// imported into the store by khal: khal's own listing, the store and the calendar file
// reader give each event the same first occurrence from yesterday to the third day ahead.
TEST_F(Tools, RepeatingEventsAgreeWithKhalInTheStoreAndTheFile) {
    const QStringList files{"icalendar-repeating.ics", "khal-daily.ics", "khal-daily-ended.ics",
                            "khal-monthly.ics"};
    const QString folder = QStringLiteral(WFW_SOURCE_DIR "/tests/sources/data/ics/");
    QStringList fromFiles;
    for (const QString &file : files) {
        // Each file takes two routes, into the store through khal and straight through our file
        // reader, so the three results compared below share one source.
        Run(QStringLiteral("khal"), {"import", "--batch", "-a", "arbeit", folder + file});
        ReadIcsAppointments(folder + file, kToday, fromFiles);
    }
    for (QString &line : fromFiles)
        line = Occurrence(line);

    QStringList fromKhal;
    QStringList seen;
    const QString listed = Run(QStringLiteral("khal"),
                               {"list", "--format", "{start-date}|{start-time}|{title}|{status}",
                                "--day-format", "", "13.12.2025", "16.12.2025"});
    // The empty day format may leave blank lines, which are skipped here. Empty fields within an
    // entry are kept, so an all-day event still has four parts and yields the same double blank as
    // Occurrence.
    for (const QString &entry : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 4) << entry.toStdString();
        // khal lists each occurrence, the readers one per event, so the first entry of a title
        // wins. Cancelled entries are passed over before the title is noted, which lets a later
        // valid occurrence count. Different events in the files therefore need different titles.
        if (parts[3].trimmed() == QLatin1String("CANCELLED") || seen.contains(parts[2]))
            continue;
        seen << parts[2];
        fromKhal << parts[0].left(5) + QLatin1Char(' ') + parts[1] + QLatin1Char(' ') + parts[2];
    }

    const auto store = UseStore();
    QStringList fromStore;
    ReadOutlookAppointments(fromStore, kToday);
    for (QString &line : fromStore)
        line = Occurrence(line);

    // The three sources deliver in different orders. Sorting as text puts all-day events first
    // within a day, because a blank sorts before a digit.
    fromFiles.sort();
    fromKhal.sort();
    fromStore.sort();
    // The written-out list pins the file reader down; comparing the other two with it then catches
    // an error shared by all three.
    EXPECT_EQ(fromFiles, QStringList({"13.12 07:00 Zeitung holen", "13.12 08:00 Tabletten",
                                      "13.12 09:00 Physiotherapie", "13.12 10:00 Reha-Sport",
                                      "14.12  Adventsbasar", "14.12 10:00 Familienfrühstück",
                                      "15.12  Miete", "15.12 09:00 Miete überweisen",
                                      "16.12 11:00 Teamrunde", "16.12 19:30 Chorprobe"}));
    EXPECT_EQ(fromKhal, fromFiles);
    EXPECT_EQ(fromStore, fromFiles);
}

} // namespace
