// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's address book service (Evolution Data Server) behind Outlook. Each test runs on
// a private session bus of its own (tests/support/on_eds_bus.sh), the service started from its
// service files on first use, with the contacts and events of the folder store's fixture.
#include "../outlook/test_text.h"
#include "eds_support.h"
#include "lists/PhoneList.h"
#include "outlook/Outlook.h"
#include "outlook/OutlookConstants.h"
#include "program_run.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <vector>

namespace wfw {
namespace {

const QString kData = QStringLiteral(WFW_TEST_DATA);
// The folder store the address book is held against.
const QString kStore = QStringLiteral(WFW_STORE_DATA);
const QDate kToday(2025, 12, 14);

// A whole-program run without the folder store, so over the desktop's address book. Times
// of a bus call run on while the program's date stands still.
QMap<QString, QString> DesktopEnvironment() {
    return {{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), QString()},
            {QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1")}};
}

class Eds : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "runs on a bus of its own: tests/support/on_eds_bus.sh";
        // The folder store is not there: the desktop's address book stands in.
        qputenv("WIEGENFESTWACHT_PIM_DIR", "");
        const QString store = kStore;
        WriteBytes(dir.filePath(QStringLiteral("extra.vcf")),
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:falsch-1\r\nFN:Falsches Datum\r\n"
                   "N:Datum;Falsches;;;\r\nBDAY:1990-02-30\r\nEND:VCARD\r\n");
        EdsFill({QStringLiteral("contacts"), store + QStringLiteral("/Archiv/Adressen/familie.vcf"),
                 store + QStringLiteral("/Archiv/Adressen/max.vcf"),
                 dir.filePath(QStringLiteral("extra.vcf"))});
        EdsFill({QStringLiteral("events"), store + QStringLiteral("/Kalender/zahnarzt.ics"),
                 store + QStringLiteral("/Kalender/ausflug.ics"),
                 store + QStringLiteral("/Kalender/team.ics"),
                 store + QStringLiteral("/Kalender/alt.ics"),
                 store + QStringLiteral("/Archiv/Termine/kino.ics")});
    }

    static ObjectRef Namespace() {
        const ObjectRef application = CreateOutlookApplication(kToday);
        return application->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
    }

    // The contacts of the default contacts folder by their full name.
    static QMap<QString, ObjectRef> Contacts(const ObjectRef &mapi) {
        const ObjectRef items = mapi->Call(QStringLiteral("GetDefaultFolder"), {olFolderContacts})
                                    .ToObject()
                                    ->Get(QStringLiteral("Items"))
                                    .ToObject();
        QMap<QString, ObjectRef> contacts;
        const int count = items->Get(QStringLiteral("Count")).ToInt();
        for (int i = 1; i <= count; ++i) {
            const ObjectRef contact = items->Call(QStringLiteral("Item"), {i}).ToObject();
            contacts.insert(contact->Get(QStringLiteral("FullName")).ToText(), contact);
        }
        return contacts;
    }

    QTemporaryDir dir;
};

TEST_F(Eds, ReminderNamesThemAsFromTheFolderStore) {
    ProgramFolder folder;
    const ProgramResult run =
        folder.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"), DesktopEnvironment());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The same text as from the folder store with these contacts and events.
    EXPECT_EQ(run.out, StoreFixtureReminder());
}

// The same cards and calendar files in the folder store give the same reminders, a series
// with a changed and a left-out occurrence among them.
TEST_F(Eds, SameRemindersAsTheFolderStoreWithTheSameFiles) {
    const QString store = kStore;
    const QString series = kData + QStringLiteral("/serie.ics");
    EdsFill({QStringLiteral("events"), series});
    const QString pim = dir.filePath(QStringLiteral("pim"));
    const QStringList cards{store + QStringLiteral("/Archiv/Adressen/familie.vcf"),
                            store + QStringLiteral("/Archiv/Adressen/max.vcf"),
                            dir.filePath(QStringLiteral("extra.vcf"))};
    const QStringList calendars{store + QStringLiteral("/Kalender/zahnarzt.ics"),
                                store + QStringLiteral("/Kalender/ausflug.ics"),
                                store + QStringLiteral("/Kalender/team.ics"),
                                store + QStringLiteral("/Kalender/alt.ics"),
                                store + QStringLiteral("/Archiv/Termine/kino.ics"),
                                series};
    for (const auto &[folder, files] : {std::pair{QStringLiteral("/Adressen/"), cards},
                                        {QStringLiteral("/Kalender/"), calendars}})
        for (const QString &file : files)
            WriteBytes(pim + folder + QFileInfo(file).fileName(), ReadBytes(file));

    ProgramFolder program;
    for (const char *day : {"2025-12-14", "2025-12-21", "2025-12-28"}) {
        SCOPED_TRACE(day);
        const ProgramResult fromDesktop =
            program.run({QStringLiteral("/o")}, QString::fromLatin1(day), DesktopEnvironment());
        const ProgramResult fromFiles =
            program.run({QStringLiteral("/o")}, QString::fromLatin1(day),
                        {{QStringLiteral("WIEGENFESTWACHT_PIM_DIR"), pim}});
        EXPECT_EQ(fromDesktop.exitCode, 0) << fromDesktop.err.toStdString();
        EXPECT_EQ(fromDesktop.out, fromFiles.out);
        if (QLatin1String(day) == QLatin1String("2025-12-14")) {
            EXPECT_TRUE(fromDesktop.out.contains(
                QStringLiteral("Übermorgen: 14:00:00 Serie verschoben, Dauer: 60 min")))
                << fromDesktop.out.toStdString();
        }
    }
}

TEST_F(Eds, FoldersAreTheAddressBookAndTheCalendarWithoutTheBirthdays) {
    EXPECT_TRUE(OutlookAvailable());
    const ObjectRef mapi = Namespace();
    const ObjectRef folders = mapi->Get(QStringLiteral("Folders")).ToObject();
    ASSERT_EQ(folders->Get(QStringLiteral("Count")).ToInt(), 2)
        << "the calendar of birthdays made from the contacts is left out";
    const ObjectRef book = folders->Call(QStringLiteral("Item"), {1}).ToObject();
    const ObjectRef calendar = folders->Call(QStringLiteral("Item"), {2}).ToObject();
    EXPECT_EQ(book->Get(QStringLiteral("DefaultItemType")).ToInt(), olContactItem);
    EXPECT_EQ(calendar->Get(QStringLiteral("DefaultItemType")).ToInt(), olAppointmentItem);
    EXPECT_FALSE(book->Get(QStringLiteral("Name")).ToText().isEmpty());
    EXPECT_EQ(book->Get(QStringLiteral("Folders")).ToObject()->Get(QStringLiteral("Count")).ToInt(),
              0);
    EXPECT_EQ(mapi->Call(QStringLiteral("GetDefaultFolder"), {olFolderContacts})
                  .ToObject()
                  ->Get(QStringLiteral("Name"))
                  .ToText(),
              book->Get(QStringLiteral("Name")).ToText());
}

TEST_F(Eds, ContactsReadWithTheProgramsOwnCardRules) {
    const QMap<QString, ObjectRef> contacts = Contacts(Namespace());
    ASSERT_EQ(contacts.size(), 5) << QStringList(contacts.keys()).join(u'|').toStdString();
    const auto birthday = [&](const char *name) {
        return contacts.value(QString::fromUtf8(name))
            ->Get(QStringLiteral("Birthday"))
            .ToDateTime()
            .date();
    };
    EXPECT_EQ(birthday("Oma Erna"), QDate(1604, 12, 15)) << "a birthday without year";
    EXPECT_EQ(birthday("Lieber Opa"), QDate(1940, 12, 13));
    EXPECT_EQ(birthday("Ohne Datum"), QDate(4501, 1, 1));
    EXPECT_EQ(birthday("Falsches Datum"), QDate(4501, 1, 1)) << "30 February is no date";
    EXPECT_EQ(contacts.value("Oma Erna")->Get(QStringLiteral("Gender")).ToText(), "1");
    EXPECT_EQ(contacts.value("Lieber Opa")->Get(QStringLiteral("Gender")).ToText(), "0");
    const ObjectRef max = contacts.value(QStringLiteral("Herr Max Mustermann"));
    const struct {
        const char *member;
        const char *value;
    } fields[] = {{"FirstName", "Max"},
                  {"LastName", "Mustermann"},
                  {"Title", "Dr."},
                  {"CompanyName", "Muster GmbH"},
                  {"HomeTelephoneNumber", "030 111"},
                  {"BusinessTelephoneNumber", "030 222"},
                  {"MobileTelephoneNumber", "0171 333"},
                  {"Email1Address", "max@example.org"}};
    for (const auto &field : fields)
        EXPECT_EQ(max->Get(QString::fromLatin1(field.member)).ToText(),
                  QString::fromUtf8(field.value))
            << field.member;
}

TEST_F(Eds, AppointmentsWithTheWeeklyOneAtItsNextOccurrence) {
    const ObjectRef items = Namespace()
                                ->Call(QStringLiteral("GetDefaultFolder"), {olFolderCalendar})
                                .ToObject()
                                ->Get(QStringLiteral("Items"))
                                .ToObject();
    QMap<QString, QString> seen;
    for (int i = 1; i <= items->Get(QStringLiteral("Count")).ToInt(); ++i) {
        const ObjectRef item = items->Call(QStringLiteral("Item"), {i}).ToObject();
        seen.insert(item->Get(QStringLiteral("Subject")).ToText(),
                    item->Get(QStringLiteral("Start")).ToDateTime().toString(Qt::ISODate) +
                        QLatin1Char(' ') +
                        item->Get(QStringLiteral("End")).ToDateTime().toString(Qt::ISODate) +
                        QLatin1Char(' ') + item->Get(QStringLiteral("AllDayEvent")).ToText() +
                        QLatin1Char(' ') + item->Get(QStringLiteral("Location")).ToText());
    }
    const QMap<QString, QString> expected{
        // Weekly on Mondays since 2024: the first Monday from yesterday on.
        {QStringLiteral("Teamrunde"), QStringLiteral("2025-12-15T09:00:00 2025-12-15T09:30:00 0 ")},
        {QStringLiteral("Zahnarzt"),
         QStringLiteral("2025-12-15T10:30:00 2025-12-15T11:15:00 0 Praxis Dr. Weh")},
        {QStringLiteral("Betriebsausflug"),
         QStringLiteral("2025-12-16T00:00:00 2025-12-17T00:00:00 1 ")},
        {QStringLiteral("Vergangen"), QStringLiteral("2025-12-01T10:00:00 2025-12-01T11:00:00 0 ")},
        {QStringLiteral("Kino"), QStringLiteral("2025-12-16T00:00:00 2025-12-16T02:00:00 0 ")}};
    EXPECT_EQ(seen, expected);
}

TEST_F(Eds, PhoneListReadsTheAddressBook) {
    const std::vector<PhoneContact> contacts = ReadPhoneContacts(true, kToday);
    const PhoneContact max{QStringLiteral("Mustermann"), QStringLiteral("Max"),
                           QStringLiteral("030 111"),    QStringLiteral("030 222"),
                           QStringLiteral("0171 333"),   QStringLiteral("max@example.org")};
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), max), contacts.end());
    EXPECT_EQ(contacts.size(), 5u);
}

TEST_F(Eds, GenderIsWrittenIntoTheContactWithEveryOtherFieldKept) {
    const QStringList before = EdsCardLines(QStringLiteral("otto-1"));
    ASSERT_TRUE(before.join(u'|').contains(QLatin1String("NOTE:")))
        << before.join(u'|').toStdString();
    QString entryId;
    {
        const ObjectRef otto = Contacts(Namespace()).value(QStringLiteral("Lieber Opa"));
        otto->Set(QStringLiteral("Gender"), "2");
        otto->Call(QStringLiteral("Save"));
        EXPECT_EQ(otto->Get(QStringLiteral("Gender")).ToText(), "2");
        entryId = otto->Get(QStringLiteral("EntryID")).ToText();
    }
    const QStringList after = EdsCardLines(QStringLiteral("otto-1"));
    QStringList expected = before;
    expected.insert(expected.indexOf(QStringLiteral("END:VCARD")), QStringLiteral("X-GENDER:Male"));
    EXPECT_EQ(after, expected);

    // Read afresh, by its entry id as the gender window finds it again.
    const ObjectRef mapi = Namespace();
    const ObjectRef again = mapi->Call(QStringLiteral("GetItemFromID"), {entryId}).ToObject();
    EXPECT_EQ(again->Get(QStringLiteral("Gender")).ToText(), "2");
    again->Set(QStringLiteral("Gender"), "0");
    again->Call(QStringLiteral("Save"));
    EXPECT_EQ(EdsCardLines(QStringLiteral("otto-1")), before);
    EXPECT_THROW(mapi->Call(QStringLiteral("GetItemFromID"), {"EDS:3:nix"}), AutomationError);
}

TEST_F(Eds, ContactChangedMeanwhileIsNotOverwritten) {
    const ObjectRef erna = Contacts(Namespace()).value(QStringLiteral("Oma Erna"));
    // Another program changes the contact after it was read.
    {
        const ObjectRef other = Contacts(Namespace()).value(QStringLiteral("Oma Erna"));
        other->Set(QStringLiteral("Gender"), "2");
        other->Call(QStringLiteral("Save"));
    }
    erna->Set(QStringLiteral("Gender"), "0");
    EXPECT_THROW(erna->Call(QStringLiteral("Save")), AutomationError);
    const QStringList card = EdsCardLines(QStringLiteral("erna-1"));
    EXPECT_TRUE(card.contains(QStringLiteral("X-GENDER:Male"))) << card.join(u'|').toStdString();
    EXPECT_FALSE(card.contains(QStringLiteral("GENDER:F")));
}

struct StoppedDaemons {
    const char *name;
    QStringList programs;
    // What is named under the reminder, each in full, with the names of the system's address
    // book and calendar for {Adressbuch} and {Kalender}.
    QStringList notes;
    bool contactBirthdays; // the address book's birthdays are still reminded of
    bool appointments;     // the calendar's appointments are still reminded of
};

void PrintTo(const StoppedDaemons &daemons, std::ostream *out) {
    *out << daemons.name;
}

class EdsStopped : public Eds, public ::testing::WithParamInterface<StoppedDaemons> {};

const QString kBookTrouble = QStringLiteral(
    "Das Adressbuch \u201E{Adressbuch}\u201C kann nicht geöffnet werden: Keine Antwort "
    "des Adressbuchdienstes; es wurde übersprungen.");
const QString kCalendarTrouble =
    QStringLiteral("Der Kalender \u201E{Kalender}\u201C kann nicht geöffnet werden: Keine Antwort "
                   "des Kalenderdienstes; er wurde übersprungen.");
const QString kRegistryTrouble =
    QStringLiteral("Die Adressbücher und Kalender des Desktops können nicht gelesen werden: Keine "
                   "Antwort des Adressbuchdienstes; sie wurden übersprungen.");

// A daemon of the service stopped (SIGSTOP) once it was found: a stopped registry made /o a
// wrong parameter that dropped /g, and a factory's note named neither its service nor, for a
// calendar, the right one. Each daemon's trouble is named with its own service and source
// under the reminder of the other sources; the watchdog ends a run whose calls are unbounded.
TEST_P(EdsStopped, OtherSourcesStillRemindAndTheTroubleIsNamed) {
    const StoppedDaemons &daemons = GetParam();
    // The names as the program reads them: in German, as it speaks it whatever LANG says.
    qputenv("LC_ALL", "de_DE.UTF-8");
    const auto name = [](int folder) {
        return Namespace()
            ->Call(QStringLiteral("GetDefaultFolder"), {folder})
            .ToObject()
            ->Get(QStringLiteral("Name"))
            .ToText();
    };
    const QString book = name(olFolderContacts);
    const QString calendar = name(olFolderCalendar);
    std::vector<pid_t> pids;
    for (const QString &program : daemons.programs) {
        const std::vector<pid_t> found = ServiceProcesses(program);
        ASSERT_FALSE(found.empty()) << program.toStdString();
        pids.insert(pids.end(), found.begin(), found.end());
    }
    ProgramFolder folder;
    folder.write(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr Ohne Dienst\r\n");
    ProgramResult run;
    {
        const StoppedProcesses stopped(pids);
        run = folder.runWrapped(
            {QStringLiteral("timeout"), QStringLiteral("--signal=KILL"), QStringLiteral("15")},
            {QStringLiteral("/o"), QStringLiteral("/g")}, QStringLiteral("2025-12-14"),
            DesktopEnvironment());
    }
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString shown = run.out + run.err;
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Heute, am 14.12.2025, hat Herr Ohne Dienst seinen 45. Geburtstag !")))
        << shown.toStdString();
    for (QString note : daemons.notes) {
        note.replace(QStringLiteral("{Adressbuch}"), book)
            .replace(QStringLiteral("{Kalender}"), calendar);
        EXPECT_TRUE(shown.contains(note)) << note.toStdString() << "\n" << shown.toStdString();
    }
    // A calendar's trouble is not the address book service's.
    EXPECT_EQ(shown.contains(QStringLiteral("Adressbuchdienst")),
              daemons.notes.join(u'|').contains(QStringLiteral("Adressbuchdienst")))
        << shown.toStdString();
    // Otto's birthday of the address book, and the team's meeting of the calendar.
    EXPECT_EQ(run.out.contains(QStringLiteral("Herr Otto Alt")), daemons.contactBirthdays)
        << shown.toStdString();
    EXPECT_EQ(run.out.contains(QStringLiteral("Teamrunde")), daemons.appointments)
        << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Daemons, EdsStopped,
    ::testing::Values(StoppedDaemons{"AddressBookFactory",
                                     {QStringLiteral("evolution-addressbook-factory")},
                                     {kBookTrouble},
                                     false,
                                     true},
                      StoppedDaemons{"CalendarFactory",
                                     {QStringLiteral("evolution-calendar-factory")},
                                     {kCalendarTrouble},
                                     true,
                                     false},
                      StoppedDaemons{"BothFactories",
                                     {QStringLiteral("evolution-addressbook-factory"),
                                      QStringLiteral("evolution-calendar-factory")},
                                     {kBookTrouble, kCalendarTrouble},
                                     false,
                                     false},
                      StoppedDaemons{"SourceRegistry",
                                     {QStringLiteral("evolution-source-registry")},
                                     {kRegistryTrouble},
                                     false,
                                     false}),
    [](const ::testing::TestParamInfo<StoppedDaemons> &info) {
        return std::string(info.param.name);
    });

// The window's gate is the same probe: a registry that does not answer leaves Outlook
// available (the Outlook box and the autostart entry's /o stay), and the namespace holds no
// folder but names the trouble, which the test run shows under its reminder.
TEST_F(Eds, StoppedRegistryLeavesOutlookAvailableAndIsNamed) {
    const std::vector<pid_t> registry =
        ServiceProcesses(QStringLiteral("evolution-source-registry"));
    ASSERT_FALSE(registry.empty());
    const StoppedProcesses stopped(registry);
    EXPECT_TRUE(OutlookAvailable());
    const ObjectRef mapi = Namespace();
    EXPECT_EQ(mapi->Get(QStringLiteral("Folders")).ToObject()->Get(QStringLiteral("Count")).ToInt(),
              0);
    EXPECT_EQ(SkippedFilesOf(mapi), QStringList{kRegistryTrouble});
}

// A calendar the service cannot open (an online account offline, a backend gone) is passed
// over and named under the reminder; the other calendars are read.
TEST(EdsUnreadable, CalendarThatCannotBeOpenedIsPassedOverAndNamed) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"));
    // Before the service starts: its registry reads the sources at its start.
    WriteBytes(qEnvironmentVariable("XDG_CONFIG_HOME") +
                   QStringLiteral("/evolution/sources/kaputt.source"),
               "[Data Source]\nDisplayName=Kaputt\nEnabled=true\nParent=local-stub\n\n"
               "[Calendar]\nBackendName=gibt-es-nicht\n");
    EdsFill({QStringLiteral("events"), kStore + QStringLiteral("/Kalender/team.ics")});
    ProgramFolder folder;
    const ProgramResult run =
        folder.run({QStringLiteral("/o")}, QStringLiteral("2025-12-14"), DesktopEnvironment());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Morgen: 09:00:00 Teamrunde, Dauer: 30 min")))
        << run.out.toStdString();
    const QString shown = run.out + run.err;
    // The service's own reason is English; what the user reads is German.
    EXPECT_TRUE(shown.contains(QStringLiteral("Der Kalender \u201EKaputt\u201C kann nicht "
                                              "geöffnet werden: Nicht unterstützt; er wurde "
                                              "übersprungen.")))
        << shown.toStdString();
}

// Without the plugin, a bus or the service, Outlook is not there: /o is refused as without a
// store.
TEST(EdsMissing, OutlookIsNotAvailable) {
    const QString wrapper = QStringLiteral(WFW_SOURCE_DIR "/tests/support/on_eds_bus.sh");
    const struct {
        const char *what;
        QStringList wrapper;
        QMap<QString, QString> environment;
        bool withoutPlugin = false;
    } cases[] = {
        {"no plugin beside the program, the service running", {QStringLiteral("env")}, {}, true},
        {"no bus", {QStringLiteral("env")}, {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), ""}}},
        {"bus without the service", {QStringLiteral("bash"), wrapper, "--without-eds"}, {}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        ProgramFolder folder;
        folder.write(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr X\r\n");
        if (test.withoutPlugin) {
            ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("libwfw_eds.so"))));
        }
        QMap<QString, QString> environment = test.environment;
        environment.insert(DesktopEnvironment());
        const ProgramResult run = folder.runWrapped(test.wrapper, {QStringLiteral("/o")},
                                                    QStringLiteral("2025-12-14"), environment);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(
            run.err.contains(QLatin1String("\nOutlook nicht oder unkorrekt installiert!\n")))
            << run.err.toStdString();
    }
}

// A service that is installed but hangs, before or after taking its name on the bus, made /o
// a wrong parameter ("Outlook nicht oder unkorrekt installiert!") that dropped /g. It is there:
// the probe and the reading give up on it long before the bus would (its limit here is two
// minutes), name it under the reminder, and the other sources remind.
TEST(EdsHung, ServiceIsNamedAndTheOtherSourcesRemind) {
    const QString wrapper = QStringLiteral(WFW_SOURCE_DIR "/tests/support/on_eds_bus.sh");
    const QString fake = QStringLiteral(WFW_BIN_DIR "/eds_fake_service");
    for (const char *mode : {"absent", "silent"}) {
        SCOPED_TRACE(mode);
        ProgramFolder folder;
        folder.write(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr X\r\n");
        const ProgramResult run = folder.runWrapped(
            {QStringLiteral("timeout"), QStringLiteral("--signal=KILL"), QStringLiteral("30"),
             QStringLiteral("bash"), wrapper, QStringLiteral("--hung-eds"),
             fake + QLatin1Char(' ') + QLatin1String(mode)},
            {QStringLiteral("/o"), QStringLiteral("/g")}, QStringLiteral("2025-12-14"),
            DesktopEnvironment());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(
            QStringLiteral("Heute, am 14.12.2025, hat Herr X seinen 45. Geburtstag !")))
            << run.out.toStdString();
        EXPECT_TRUE((run.out + run.err).contains(kRegistryTrouble))
            << (run.out + run.err).toStdString();
    }
}

} // namespace
} // namespace wfw
