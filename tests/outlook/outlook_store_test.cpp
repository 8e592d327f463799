// SPDX-License-Identifier: GPL-3.0-or-later
// The store as Outlook's object model: folders, items and members by name, and saving a gender.
#include "outlook/Outlook.h"
#include "outlook/OutlookStore.h"
#include "reminder/BirthdayRules.h"
#include "sources/ListFiles.h"
#include "sources/OutlookAppointments.h"
#include "sources/OutlookBirthdays.h"
#include "test_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wfw;

namespace {

const QDate kToday(2025, 12, 14);

class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path() + QStringLiteral("/store");
        CopyTree(QStringLiteral(WFW_TEST_DATA "/store"), root_);
    }

    // A fresh connection, as each user of Outlook opens one.
    ObjectRef Namespace() const {
        ObjectRef application =
            CreateOutlookApplication(root_, QDateTime(kToday.addDays(-1), QTime(0, 0)));
        return application->Call(QStringLiteral("GetNameSpace"), {"MAPI"}).ToObject();
    }
    // The items of the default contacts folder, over a fresh connection.
    ObjectRef DefaultContacts() const {
        return Namespace()
            ->Call(QStringLiteral("GetDefaultFolder"), {10})
            .ToObject()
            ->Get(QStringLiteral("Items"))
            .ToObject();
    }
    ObjectRef DefaultContact(int i) const {
        return DefaultContacts()->Call(QStringLiteral("Item"), {i}).ToObject();
    }
    // Puts this store behind "Outlook.Application" while the result lives.
    std::unique_ptr<ScopedOutlookFactory> UseStore() const {
        const QString root = root_;
        return std::make_unique<ScopedOutlookFactory>([root](const QDate &today) {
            return CreateOutlookApplication(root, QDateTime(today.addDays(-1), QTime(0, 0)));
        });
    }
    static QString Text(const ObjectRef &object, const char *member) {
        return object->Get(QString::fromLatin1(member)).ToText();
    }

    QTemporaryDir dir_;
    QString root_;
};

TEST_F(Store, FoldersInNameOrderWithTheirItemTypes) {
    const ObjectRef folders = Namespace()->Get(QStringLiteral("Folders")).ToObject();
    QStringList seen;
    for (int i = 1; i <= folders->Get(QStringLiteral("Count")).ToInt(); ++i) {
        const ObjectRef folder = folders->Call(QStringLiteral("Item"), {i}).ToObject();
        seen << Text(folder, "Name") + QLatin1Char('=') + Text(folder, "DefaultItemType");
        const ObjectRef sub = folder->Get(QStringLiteral("Folders")).ToObject();
        for (int j = 1; j <= sub->Get(QStringLiteral("Count")).ToInt(); ++j) {
            const ObjectRef inner = sub->Call(QStringLiteral("Item"), {j}).ToObject();
            seen << QStringLiteral("  ") + Text(inner, "Name") + QLatin1Char('=') +
                        Text(inner, "DefaultItemType");
        }
    }
    // The hidden folder of the syncing program is no folder of the store.
    EXPECT_EQ(seen,
              QStringList({QStringLiteral("Archiv=0"), QStringLiteral("  Adressen=2"),
                           QStringLiteral("  Termine=1"), QStringLiteral("Freunde=2"),
                           QStringLiteral("Kalender=1"), QStringLiteral("  Unterkalender=1")}));
}

// Every folder under the namespace, depth first, one line each, indented by its depth.
void CollectFolders(const ObjectRef &folders, const QString &indent, QStringList &seen) {
    for (int i = 1; i <= folders->Get(QStringLiteral("Count")).ToInt(); ++i) {
        const ObjectRef folder = folders->Call(QStringLiteral("Item"), {i}).ToObject();
        seen << indent + folder->Get(QStringLiteral("Name")).ToText();
        CollectFolders(folder->Get(QStringLiteral("Folders")).ToObject(), indent + "  ", seen);
    }
}

TEST_F(Store, LinksBackToAParentFolderDoNotLoopTheFolderSearch) {
    // What a syncing program may leave: links back up the tree, and a second name for a
    // calendar. Without contacts the search for them goes through the whole tree.
    QDir(root_ + QStringLiteral("/Archiv/Adressen")).removeRecursively();
    QDir(root_ + QStringLiteral("/Freunde")).removeRecursively();
    ASSERT_TRUE(QDir(root_).mkpath(QStringLiteral("sync/tief")));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), root_ + QStringLiteral("/sync/a")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../.."), root_ + QStringLiteral("/sync/tief/b")));
    ASSERT_TRUE(
        QFile::link(root_ + QStringLiteral("/Kalender"), root_ + QStringLiteral("/Zweitkalender")));
    QStringList seen;
    CollectFolders(Namespace()->Get(QStringLiteral("Folders")).ToObject(), QString(), seen);
    EXPECT_EQ(seen, QStringList({QStringLiteral("Archiv"), QStringLiteral("  Termine"),
                                 QStringLiteral("Kalender"), QStringLiteral("  Unterkalender"),
                                 QStringLiteral("sync"), QStringLiteral("  tief")}));
    const auto store = UseStore();
    QStringList birthdays;
    ReadOutlookBirthdays(birthdays, kToday);
    EXPECT_TRUE(birthdays.isEmpty());
    QStringList appointments;
    ReadOutlookAppointments(appointments, kToday);
    EXPECT_EQ(appointments.size(), 4) << appointments.join('\n').toStdString();
}

TEST_F(Store, DefaultContactsFolderIsTheFirstDepthFirst) {
    const ObjectRef folder = Namespace()->Call(QStringLiteral("GetDefaultFolder"), {10}).ToObject();
    EXPECT_EQ(Text(folder, "Name"), QStringLiteral("Adressen"));
    const ObjectRef items = folder->Get(QStringLiteral("Items")).ToObject();
    ASSERT_EQ(items->Get(QStringLiteral("Count")).ToInt(), 4); // familie.vcf holds three cards
    EXPECT_EQ(Text(items->Call(QStringLiteral("Item"), {1}).ToObject(), "FullName"),
              QStringLiteral("Oma Erna"));
    EXPECT_EQ(Text(items->Call(QStringLiteral("Item"), {4}).ToObject(), "FullName"),
              QStringLiteral("Herr Max Mustermann"));
}

TEST_F(Store, ContactAndAppointmentMembersByNameInAnyCase) {
    const ObjectRef max = DefaultContact(4);
    EXPECT_EQ(max->Get(QStringLiteral("CLASS")).ToInt(), 40);
    const QStringList members = {"Fullname",
                                 "firstname",
                                 "LASTNAME",
                                 "Title",
                                 "CompanyName",
                                 "HomeTelephoneNumber",
                                 "BusinessTelephoneNumber",
                                 "MobileTelephoneNumber",
                                 "Email1Address",
                                 "Gender"};
    QStringList values;
    for (const QString &member : members)
        values << max->Get(member).ToText();
    EXPECT_EQ(values, QStringList({"Herr Max Mustermann", "Max", "Mustermann", "Dr.", "Muster GmbH",
                                   "030 111", "030 222", "0171 333", "max@example.org", "0"}));
    EXPECT_EQ(max->Get(QStringLiteral("Birthday")).ToDateTime(),
              QDateTime(QDate(1980, 12, 14), QTime(0, 0)));
    EXPECT_EQ(DefaultContact(3)->Get(QStringLiteral("Birthday")).ToDateTime().date(),
              QDate(4501, 1, 1));
    EXPECT_EQ(Text(DefaultContact(3), "Title"), QString()); // empty when not set

    const ObjectRef calendar =
        Namespace()->Call(QStringLiteral("GetDefaultFolder"), {9}).ToObject();
    EXPECT_EQ(Text(calendar, "Name"), QStringLiteral("Termine"));
    const ObjectRef kino = calendar->Call(QStringLiteral("Items"), {1}).ToObject();
    EXPECT_EQ(kino->Get(QStringLiteral("class")).ToInt(), 26);
    EXPECT_EQ(kino->Get(QStringLiteral("Start")).ToDateTime(),
              QDateTime(QDate(2025, 12, 16), QTime(0, 0)));
    EXPECT_EQ(kino->Get(QStringLiteral("end")).ToDateTime(),
              QDateTime(QDate(2025, 12, 16), QTime(2, 0)));
    EXPECT_EQ(Text(kino, "Subject"), QStringLiteral("Kino"));
    EXPECT_EQ(Text(kino, "Location"), QString());
    EXPECT_EQ(kino->Get(QStringLiteral("AllDayEvent")).ToInt(), 0);
}

TEST_F(Store, WrongCallsRaiseGermanErrors) {
    const ObjectRef mapi = Namespace();
    const ObjectRef items = mapi->Call(QStringLiteral("GetDefaultFolder"), {10})
                                .ToObject()
                                ->Get(QStringLiteral("Items"))
                                .ToObject();
    const struct {
        const char *name;
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {"item 0", [&] { items->Call(QStringLiteral("Item"), {0}); },
         "außerhalb des gültigen Bereichs 1..4"},
        {"item past the end", [&] { items->Call(QStringLiteral("Item"), {5}); },
         "Der Index 5 liegt außerhalb"},
        {"unknown member", [&] { items->Get(QStringLiteral("Farbe")); }, "Unbekannter Name: farbe"},
        {"setting a read-only member",
         [&] { DefaultContact(1)->Set(QStringLiteral("FirstName"), "X"); },
         "kann nicht gesetzt werden"},
        {"a gender Outlook does not know",
         [&] { DefaultContact(1)->Set(QStringLiteral("Gender"), "3"); },
         "Ungültiges Geschlecht: 3"},
        {"unknown default folder", [&] { mapi->Call(QStringLiteral("GetDefaultFolder"), {6}); },
         "Unbekannter Standardordner: 6"},
        {"missing argument", [&] { mapi->Call(QStringLiteral("GetDefaultFolder")); },
         "Zu wenige Parameter"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const AutomationError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromUtf8(c.message)))
                << error.what();
        }
    }
}

TEST_F(Store, ReadersOverTheStore) {
    const auto store = UseStore();
    QStringList birthdays;
    ReadOutlookBirthdays(birthdays, kToday);
    EXPECT_EQ(birthdays, QStringList({QStringLiteral("15.12.0000 Frau Erna Alt"),
                                      QStringLiteral("13.12.1940 Herr Otto Alt"),
                                      QStringLiteral("14.12.1980 Herr Max Mustermann")}));
    // Calendars inside a non-calendar folder are read, inside a calendar not, hidden not;
    // the copy in the second calendar gives no second line; the weekly meeting is there.
    QStringList appointments;
    ReadOutlookAppointments(appointments, kToday);
    EXPECT_EQ(
        appointments,
        QStringList({QStringLiteral("15.12.2025 @09:00:00 Teamrunde, Dauer: 30 min"),
                     QStringLiteral("15.12.2025 @10:30:00 Zahnarzt, Praxis Dr. Weh, Dauer: 45 min"),
                     QStringLiteral("16.12.2025@ Kino, Dauer: 120 min"),
                     QStringLiteral("16.12.2025 Betriebsausflug")}));
}

// A calendar of the store with a rule whose search ends at its bound: the store hands the
// event on by summary and file, the reminder's note names it, the other calendars remind.
TEST_F(Store, LeftOutRepeatingEventIsNamedWithItsFile) {
    const QString hostile = root_ + QStringLiteral("/Kalender/feind.ics");
    QFile file(hostile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Feind\r\nDTSTART:20251201T000000\r\n"
               "RRULE:FREQ=SECONDLY;COUNT=1200000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    OutlookStore store(root_, QDateTime(kToday.addDays(-1), QTime(0, 0)));
    store.Appointments(root_ + QStringLiteral("/Kalender"));
    ASSERT_EQ(store.LeftOutEvents().size(), 1u);
    EXPECT_EQ(store.LeftOutEvents()[0].file, hostile);
    EXPECT_EQ(store.LeftOutEvents()[0].summary, QStringLiteral("Feind"));

    const auto use = UseStore();
    QStringList appointments, notes;
    ReadOutlookAppointments(appointments, kToday, &notes);
    EXPECT_EQ(appointments.size(), 4);
    EXPECT_EQ(notes, QStringList{QStringLiteral("In \u201E%1\u201C wurde 1 wiederkehrender Termin "
                                                "übersprungen: \u201EFeind\u201C; seine "
                                                "Wiederholungen zu berechnen dauerte zu lange.")
                                     .arg(hostile)});
}

// A year no one can have been born in, or one the card marks as a stand-in, is no year:
// the contact is reminded of without an age, never with a negative one, and not dropped.
TEST_F(Store, ContactYearsThatAreNoYearGiveABirthdayWithoutAge) {
    const struct {
        const char *bday;
        const char *record;
    } cases[] = {
        {"BDAY:9999-12-15", "15.12.0000"},                        // after this year
        {"BDAY:2026-12-15", "15.12.0000"},                        // next year
        {"BDAY:2025-12-15", "15.12.2025"},                        // this year still counts
        {"BDAY:0000-12-15", "15.12.0000"},                        // no year
        {"BDAY:00001215", "15.12.0000"},                          // no year, basic form
        {"BDAY:0000-02-29", "29.02.0000"},                        // no year, leap day kept
        {"BDAY;X-APPLE-OMIT-YEAR=1604:1604-12-15", "15.12.0000"}, // Apple's stand-in year
        {"BDAY;X-APPLE-OMIT-YEAR=1900;VALUE=date:1900-12-15", "15.12.0000"},
        {"BDAY;X-APPLE-OMIT-YEAR=1604:1970-12-15", "15.12.1970"}, // another year is real
    };
    QDir(root_).removeRecursively();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bday);
        WriteBytes(root_ + QStringLiteral("/Kontakte/a.vcf"),
                   QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Erna Alt\r\nN:Alt;Erna\r\n"
                              "X-GENDER:Female\r\n") +
                       c.bday + "\r\nEND:VCARD\r\n");
        const auto store = UseStore();
        QStringList records;
        ReadOutlookBirthdays(records, kToday);
        EXPECT_EQ(records, QStringList(QLatin1String(c.record) + QStringLiteral(" Frau Erna Alt")));
    }
}

// A contact without first and last name was reminded of by blanks alone; it is named as
// address books show it (the formatted name, then the organisation), and one that names
// nobody by its file. A contact with a first or last name keeps its line as it was.
TEST_F(Store, ContactWithoutFirstAndLastNameIsRemindedOfByTheNameItIsShownBy) {
    const struct {
        const char *what;
        const char *file;
        const char *names;
        const char *record;
    } cases[] = {
        {"N only", "a.vcf", "N:Muster;Max;;;", "     Max Muster"},
        {"N and FN: N as before", "a.vcf", "FN:Maxi M.\r\nN:Muster;Max;;;", "     Max Muster"},
        {"first name only", "a.vcf", "FN:Anna Alt\r\nN:;Anna;;;", "     Anna "},
        {"FN only", "a.vcf", "FN: Jürgen Groß ", "     Jürgen Groß"},
        {"FN and empty N", "a.vcf", "FN:Lutz Durstig\r\nN:;;;;", "     Lutz Durstig"},
        {"FN with salutation says it once", "a.vcf", "FN:Frau Bärbel Öz", "Frau Bärbel Öz"},
        {"ORG only", "a.vcf", "ORG:Bäckerei Süß;Filiale", "     Bäckerei Süß"},
        {"FN before ORG", "a.vcf", "FN:Erika\r\nORG:Firma", "     Erika"},
        {"nothing: its file", "Hausärztin Weiß.vcf", "", "     Hausärztin Weiß"},
        {"nothing: blank names", "notfall.VCF", "FN: \r\nN:;;;;\r\nORG:", "     notfall"},
    };
    QDir(root_).removeRecursively();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root_).removeRecursively();
        WriteBytes(root_ + QStringLiteral("/Kontakte/") + QString::fromUtf8(c.file),
                   QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\n") + c.names +
                       (*c.names ? "\r\n" : "") + "BDAY:1970-12-14\r\nEND:VCARD\r\n");
        const auto store = UseStore();
        QStringList records;
        ReadOutlookBirthdays(records, kToday);
        EXPECT_EQ(records,
                  QStringList(QStringLiteral("14.12.1970 ") + QString::fromUtf8(c.record)));
    }
}

// A folder with calendar files was a calendar alone: its contacts were dropped without a
// note. Each file gives what its kind holds: the folder is the default contacts folder when
// it is the first with contacts, and its events are read as before.
TEST_F(Store, FolderWithContactAndCalendarFilesGivesBoth) {
    QDir(root_ + QStringLiteral("/Archiv/Adressen")).removeRecursively();
    ASSERT_TRUE(QFile::copy(QStringLiteral(WFW_TEST_DATA "/store/Archiv/Adressen/max.vcf"),
                            root_ + QStringLiteral("/Archiv/Termine/max.vcf")));
    const ObjectRef mapi = Namespace();
    const ObjectRef contacts = mapi->Call(QStringLiteral("GetDefaultFolder"), {10}).ToObject();
    EXPECT_EQ(Text(contacts, "Name"), QStringLiteral("Termine")); // before Freunde
    EXPECT_EQ(contacts->Get(QStringLiteral("DefaultItemType")).ToInt(), 2);
    const ObjectRef items = contacts->Get(QStringLiteral("Items")).ToObject();
    ASSERT_EQ(items->Get(QStringLiteral("Count")).ToInt(), 1);
    EXPECT_EQ(Text(items->Call(QStringLiteral("Item"), {1}).ToObject(), "LastName"),
              QStringLiteral("Mustermann"));
    const ObjectRef calendar = mapi->Call(QStringLiteral("GetDefaultFolder"), {9}).ToObject();
    EXPECT_EQ(Text(calendar, "Name"), QStringLiteral("Termine"));
    EXPECT_EQ(
        calendar->Get(QStringLiteral("Items")).ToObject()->Get(QStringLiteral("Count")).ToInt(), 2);

    const auto store = UseStore();
    QStringList birthdays;
    ReadOutlookBirthdays(birthdays, kToday);
    EXPECT_EQ(birthdays, QStringList(QStringLiteral("14.12.1980 Herr Max Mustermann")));
    QStringList appointments;
    ReadOutlookAppointments(appointments, kToday);
    EXPECT_EQ(appointments.size(), 4) << appointments.join('\n').toStdString();
}

// A card file larger than one piece is read a piece at a time, also by the reminder, which
// keeps no contact: by index and one after the other, it gives the contacts of the whole
// file. Its encoding is that of the whole file: a byte that is no UTF-8 deep inside makes
// the first card, read before it, Windows-1252 too.
TEST_F(Store, CardFileReadInPiecesGivesTheContactsOfTheWholeFile) {
    const struct {
        const char *form;
        bool utf16;
        const char *aUmlaut; // as written into the UTF-8 text
        QString firstCard;   // the last name of the first card as read
    } cases[] = {
        {"Windows-1252 deep inside", false, "\xe4", QStringLiteral("J\u00c3\u00bcrgen")},
        {"UTF-16 with its byte-order mark", true, "\xc3\xa4", QStringLiteral("J\u00fcrgen")},
    };
    const int count = 6000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        QByteArray cards = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:J\xc3\xbcrgen;Erster;;;\r\n"
                           "BDAY:1970-12-14\r\nEND:VCARD\r\n";
        for (int i = 1; i < count; ++i)
            cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Karte;" + QByteArray::number(i) +
                     (i == count / 2 ? c.aUmlaut : "") +
                     ";;;\r\nNOTE:eine Zeile\r\n  in zweien\r\nBDAY:1980-01-02\r\nEND:VCARD\r\n";
        if (c.utf16) {
            const QString text = QString::fromUtf8(cards);
            cards = QByteArray("\xff\xfe", 2) +
                    QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        }
        ASSERT_GT(cards.size(), 2 * 256 * 1024);
        WriteBytes(root_ + QStringLiteral("/Archiv/Adressen/viele.vcf"), cards);

        const ObjectRef items = DefaultContacts();
        QStringList byIndex;
        for (int i = 1; i <= items->Get(QStringLiteral("Count")).ToInt(); ++i)
            byIndex << Text(items->Call(QStringLiteral("Item"), {i}).ToObject(), "LastName");
        const ObjectRef fresh = DefaultContacts();
        QStringList inTurn;
        for (Variant item = fresh->Call(QStringLiteral("GetFirst")); !item.IsEmpty();
             item = fresh->Call(QStringLiteral("GetNext")))
            inTurn << Text(item.ToObject(), "LastName");
        EXPECT_EQ(inTurn, byIndex);
        ASSERT_EQ(byIndex.size(), 4 + count); // the folder's four contacts come first
        EXPECT_EQ(byIndex.at(4), c.firstCard);
        EXPECT_EQ(byIndex.last(), QStringLiteral("Karte"));
        EXPECT_EQ(
            Text(items->Call(QStringLiteral("Item"), {4 + count / 2 + 1}).ToObject(), "FirstName"),
            QStringLiteral("%1\u00e4").arg(count / 2));

        // The reminder's reading keeps only the birthdays that may remind.
        const auto store = UseStore();
        QStringList birthdays;
        const BirthdayDays days = BirthdayReminderDays(kToday, 60);
        ReadOutlookBirthdays(birthdays, kToday, nullptr, &days);
        EXPECT_EQ(birthdays,
                  QStringList({QStringLiteral("15.12.0000 Frau Erna Alt"),
                               QStringLiteral("13.12.1940 Herr Otto Alt"),
                               QStringLiteral("14.12.1980 Herr Max Mustermann"),
                               QStringLiteral("14.12.1970      Erster ") + c.firstCard}));
    }
}

TEST_F(Store, StoreWithoutContactsFolderHasAnEmptyDefaultFolder) {
    QDir(root_ + QStringLiteral("/Archiv/Adressen")).removeRecursively();
    QDir(root_ + QStringLiteral("/Freunde")).removeRecursively();
    const auto store = UseStore();
    QStringList birthdays;
    ReadOutlookBirthdays(birthdays, kToday);
    EXPECT_TRUE(birthdays.isEmpty());
}

TEST_F(Store, OutlookAvailableWhenTheStoreCanBeRead) {
    qputenv("WIEGENFESTWACHT_PIM_DIR", root_.toUtf8());
    EXPECT_TRUE(OutlookAvailable());
    qputenv("WIEGENFESTWACHT_PIM_DIR", (root_ + QStringLiteral("/fehlt")).toUtf8());
    EXPECT_FALSE(OutlookAvailable());
    qputenv("WIEGENFESTWACHT_PIM_DIR", (root_ + QStringLiteral("/Archiv/notizen.txt")).toUtf8());
    EXPECT_FALSE(OutlookAvailable());
    qunsetenv("WIEGENFESTWACHT_PIM_DIR");
}

// A text as UTF-16 little endian with its byte-order mark.
QByteArray Utf16(const char16_t *text) {
    const QString string = QString::fromUtf16(text);
    QByteArray bytes("\xFF\xFE");
    for (QChar c : string)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// Saving a gender: the file keeps every byte but the gender line.
struct SaveCase {
    const char *name;
    QByteArray before;
    int card; // 0-based in the file
    const char *gender;
    QByteArray after;
};

TEST_F(Store, SaveWritesOnlyTheGenderAndReadsBackAtOnce) {
    const SaveCase cases[] = {
        {"UTF-8 with byte-order mark, folded line, no final line break",
         "\xEF\xBB\xBF"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nFN:J\xC3\xBCrgen\r\nNOTE:lang\r\n  und "
         "gefaltet\r\nEND:VCARD",
         0, "2",
         "\xEF\xBB\xBF"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nFN:J\xC3\xBCrgen\r\nNOTE:lang\r\n  und "
         "gefaltet\r\n"
         "X-GENDER:Male\r\nEND:VCARD"},
        {"Windows-1252, mixed line ends, second card",
         "BEGIN:VCARD\nVERSION:4.0\nUID:b\nFN:B\xE4r\nEND:VCARD\r\n\r\nBEGIN:VCARD\r\nVERSION:4."
         "0\r\nUID:c\r\n"
         "FN:K\xF6nig\r\nGENDER:M;er\r\nEND:VCARD\r\n",
         1, "1",
         "BEGIN:VCARD\nVERSION:4.0\nUID:b\nFN:B\xE4r\nEND:VCARD\r\n\r\nBEGIN:VCARD\r\nVERSION:4."
         "0\r\nUID:c\r\n"
         "FN:K\xF6nig\r\nGENDER:F;er\r\nEND:VCARD\r\n"},
        {"UTF-16 little endian", Utf16(u"BEGIN:VCARD\nVERSION:4.0\nFN:Z\u00FC\nEND:VCARD\n"), 0,
         "2", Utf16(u"BEGIN:VCARD\nVERSION:4.0\nFN:Z\u00FC\nGENDER:M\nEND:VCARD\n")},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = root_ + QStringLiteral("/Archiv/Adressen/max.vcf");
        WriteBytes(file, c.before);
        QFile::remove(root_ + QStringLiteral("/Archiv/Adressen/familie.vcf"));
        const ObjectRef items = Namespace()
                                    ->Call(QStringLiteral("GetDefaultFolder"), {10})
                                    .ToObject()
                                    ->Get(QStringLiteral("Items"))
                                    .ToObject();
        const ObjectRef contact = items->Call(QStringLiteral("Item"), {c.card + 1}).ToObject();
        contact->Set(QStringLiteral("gender"), QString::fromLatin1(c.gender));
        EXPECT_EQ(ReadBytes(file), c.before) << "nothing is written before Save";
        contact->Call(QStringLiteral("Save"));
        EXPECT_EQ(ReadBytes(file), c.after);
        // Read back at once through the same connection, and through a new one.
        EXPECT_EQ(Text(items->Call(QStringLiteral("Item"), {c.card + 1}).ToObject(), "Gender"),
                  QLatin1String(c.gender));
        EXPECT_EQ(Text(DefaultContact(c.card + 1), "Gender"), QLatin1String(c.gender));
    }
}

TEST_F(Store, ReadOnlyCardRaisesAnErrorAndLosesNothing) {
    const QString file = root_ + QStringLiteral("/Archiv/Adressen/max.vcf");
    const QByteArray before = ReadBytes(file);
    QFile::setPermissions(file,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const ObjectRef max = DefaultContact(4);
    max->Set(QStringLiteral("Gender"), "2");
    try {
        max->Call(QStringLiteral("Save"));
        FAIL() << "no error";
    } catch (const AutomationError &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("schreibgeschützt")))
            << error.what();
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Text(DefaultContact(4), "Gender"), QStringLiteral("0"));
    EXPECT_EQ(QDir(root_ + QStringLiteral("/Archiv/Adressen")).entryList(QDir::Files).size(), 2)
        << "no temporary file is left behind";
}

TEST_F(Store, CardChangedSinceItWasReadIsNotOverwritten) {
    const QString file = root_ + QStringLiteral("/Archiv/Adressen/familie.vcf");
    const ObjectRef erna = DefaultContact(1);
    const QByteArray changed =
        "BEGIN:VCARD\nVERSION:4.0\nUID:jemand-anders\nFN:Anders\nEND:VCARD\n";
    WriteBytes(file, changed);
    erna->Set(QStringLiteral("Gender"), "2");
    EXPECT_THROW(erna->Call(QStringLiteral("Save")), AutomationError);
    EXPECT_EQ(ReadBytes(file), changed);
}

} // namespace

TEST_F(Store, EntryIdFollowsTheCardWithinItsFileUntilItHasGone) {
    const QString file = root_ + QStringLiteral("/Archiv/Adressen/familie.vcf");
    const ObjectRef erna = DefaultContact(1);
    const ObjectRef otto = DefaultContact(2);
    const QString ernaId = Text(erna, "EntryID");
    const QString ottoId = Text(otto, "EntryID");
    EXPECT_NE(ernaId, ottoId);
    // Another program puts a card in front and takes Erna's out: Otto's card moves.
    QByteArray bytes = ReadBytes(file);
    const qsizetype ottoCard = bytes.indexOf("BEGIN:VCARD\nVERSION:3.0\nUID:otto-1");
    ASSERT_GT(ottoCard, 0);
    const QByteArray moved =
        "BEGIN:VCARD\nVERSION:3.0\nUID:neu-1\nFN:Neu\nEND:VCARD\n" + bytes.mid(ottoCard);
    WriteBytes(file, moved);

    EXPECT_EQ(
        Text(Namespace()->Call(QStringLiteral("GetItemFromID"), {ottoId}).ToObject(), "FullName"),
        QStringLiteral("Lieber Opa"));
    // Moved, not changed: saving through the object read before writes Otto's card.
    otto->Set(QStringLiteral("Gender"), "2");
    otto->Call(QStringLiteral("Save"));
    QByteArray expected = moved;
    expected.insert(expected.indexOf("END:VCARD", expected.indexOf("UID:otto-1")),
                    "X-GENDER:Male\n");
    EXPECT_EQ(ReadBytes(file), expected);

    // Erna has gone: found no more, saved no more.
    for (const auto &call : std::vector<std::function<void()>>{
             [&] { Namespace()->Call(QStringLiteral("GetItemFromID"), {ernaId}); },
             [&] {
                 erna->Set(QStringLiteral("Gender"), "0");
                 erna->Call(QStringLiteral("Save"));
             }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const AutomationError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what())
                            .contains(QStringLiteral("nicht mehr im Adressbuch")))
                << error.what();
        }
    }
    EXPECT_EQ(ReadBytes(file), expected);
    QFile::remove(file);
    EXPECT_THROW(Namespace()->Call(QStringLiteral("GetItemFromID"), {ottoId}), AutomationError);
    // An id names a card of this store only.
    const QString outside = root_ + QStringLiteral("/../max.vcf");
    QFile::copy(root_ + QStringLiteral("/Archiv/Adressen/max.vcf"), outside);
    EXPECT_THROW(Namespace()->Call(QStringLiteral("GetItemFromID"),
                                   {QString::number(outside.size()) + QLatin1Char(':') + outside +
                                    QStringLiteral("UID:max-1")}),
                 AutomationError);
}
