// SPDX-License-Identifier: GPL-3.0-or-later
// The click on "anlegen" without the window: the choice, the sources, the messages, the
// entry in "Daten" and failed writes.
#include "list_test_support.h"

#include "../sources/outlook_fakes.h"
#include "common/TextFile.h"
#include "full_disk.h"
#include "lists/BirthdayList.h"

#include <gtest/gtest.h>

namespace wfw::listtest {
namespace {

// Runs CreatePrintableList on requests taken from a ListFolder, which gives each test a program
// folder for its sources and lists. A callable passed beside the request tells whether Outlook can
// be reached, so a test switches it on or off without touching the request. The checks then
// compare the result's message, error flag, file name and entry in "Daten" with the list files
// found on disk.
const auto kNoOutlook = [] { return false; };
const auto kOutlook = [] { return true; };

// The list files in the program folder.
QStringList ListFilesIn(const QString &folder) {
    // The filters leave out other files of the folder, such as Wiegenfestwacht.dat. QDir sorts by
    // name unless told otherwise, and the comparison with several names relies on that order.
    return QDir(folder).entryList(
        {QStringLiteral("Geburtstagsliste.*"), QStringLiteral("Telefonliste.*")}, QDir::Files);
}

// Choosing nothing gives a message but is no error. Outlook counts as reachable here, so its
// absence cannot be the cause; a dataItem of -1 goes with a run that adds nothing to "Daten".
TEST(PrintableList, NothingChosen) {
    ListFolder lists;
    const PrintableListResult result =
        CreatePrintableList(lists.Request(ListKind::NoList, ListFormat::Txt, false), kOutlook);
    EXPECT_EQ(result.message, QStringLiteral("Keine Liste gewählt!"));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.dataItem, -1);
    EXPECT_TRUE(ListFilesIn(lists.ProgramDir()).isEmpty());
}

TEST(PrintableList, NoBirthdaysFromTheChosenSources) {
    ListFolder lists;
    lists.SetBirthdayFile(kBirthdayCases + QStringLiteral("/beispiel/Wiegenfestwacht.dat"));
    PrintableListRequest request = lists.Request(ListKind::BirthdayList, ListFormat::Rtf, false);
    // Outlook is reachable and a birthday file is set, so only these two switches can leave the
    // list without data.
    request.useOutlook = false;
    request.useBirthdayFile = false;
    const PrintableListResult result = CreatePrintableList(request, kOutlook);
    EXPECT_EQ(result.message, QStringLiteral("Keine Daten gefunden!"));
    EXPECT_TRUE(result.fileName.isEmpty());
    EXPECT_EQ(result.dataItem, -1);
    EXPECT_TRUE(ListFilesIn(lists.ProgramDir()).isEmpty());
}

TEST(PrintableList, OutlookBirthdaysComeFirstAndOnlyWhenReachable) {
    ListFolder lists;
    // This entry for Eifrig differs from the Outlook contact only in case, which makes it a
    // duplicate; Durstig is in the file alone and shows that both sources are read.
    WriteBytes(lists.ProgramDir() + QStringLiteral("Wiegenfestwacht.dat"),
               "29.02.1972 herr dieter eifrig\r\n05.11.1979 Herr Lutz Durstig\r\n");
    auto mapi = fake::New();
    mapi->With(
        QStringLiteral("GetDefaultFolder"),
        ObjectRef(fake::Folder(2, {fake::Contact(QStringLiteral("Herr Dieter Eifrig"),
                                                 QStringLiteral("Dieter"), QStringLiteral("Eifrig"),
                                                 QStringLiteral("2"), QDate(1972, 2, 29))})));
    const fake::ScopedModel model(mapi);
    const PrintableListRequest request =
        lists.Request(ListKind::BirthdayList, ListFormat::Txt, false);

    // If the build failed there would be no list to compare, so the test stops here.
    ASSERT_FALSE(CreatePrintableList(request, kOutlook).error);
    // The Outlook line stays of the two that differ only in case.
    EXPECT_EQ(ReadTextLines(lists.ProgramDir() + QStringLiteral("Geburtstagsliste.txt")),
              QStringList({"Feb     29.02.1972 Herr Dieter Eifrig",
                           "Nov     05.11.1979 Herr Lutz Durstig"}));

    // The request is the same and the fake model is still in place; the callable alone keeps
    // Outlook out. The file's own lower-case spelling now appears, and the list of the first run
    // is replaced, not extended.
    ASSERT_FALSE(CreatePrintableList(request, kNoOutlook).error);
    EXPECT_EQ(ReadTextLines(lists.ProgramDir() + QStringLiteral("Geburtstagsliste.txt")),
              QStringList({"Feb     29.02.1972 herr dieter eifrig",
                           "Nov     05.11.1979 Herr Lutz Durstig"}));
}

// A birthday list still has its file when Outlook is missing, as the test above shows. The phone
// list ends with this message and writes nothing.
TEST(PrintableList, PhoneListTellsWhenOutlookIsMissing) {
    ListFolder lists;
    const PrintableListResult result =
        CreatePrintableList(lists.Request(ListKind::PhoneList, ListFormat::Txt, false), kNoOutlook);
    EXPECT_EQ(result.message, QStringLiteral("Outlook ist nicht oder nicht korrekt installiert!"));
    EXPECT_TRUE(result.fileName.isEmpty());
    EXPECT_TRUE(ListFilesIn(lists.ProgramDir()).isEmpty());
}

TEST(PrintableList, ResultMessages) {
    // The folder is only text for the messages; nothing is read or written there.
    const QString folder = QStringLiteral("~/.local/share/wiegenfestwacht");
    EXPECT_EQ(BirthdayListSavedMessage(QStringLiteral("Geburtstagsliste.tex"), folder),
              QStringLiteral("Ergebnis als \"Geburtstagsliste.tex\" gespeichert!\r\n"
                             "Ordner: ~/.local/share/wiegenfestwacht"));
    EXPECT_EQ(PhoneListSavedMessage(QStringLiteral("Telefonliste.txt"), folder, ListFormat::Txt),
              QStringLiteral("Ergebnis in \"Telefonliste.txt\" gespeichert!\r\n"
                             "Ordner: ~/.local/share/wiegenfestwacht"));
    // Only the RTF phone list adds the note about multi-line columns; the text format above ends
    // after the folder.
    EXPECT_EQ(PhoneListSavedMessage(QStringLiteral("Telefonliste.rtf"), folder, ListFormat::Rtf),
              QStringLiteral("Ergebnis in \"Telefonliste.rtf\" gespeichert!\r\n"
                             "Ordner: ~/.local/share/wiegenfestwacht\r\n\r\n"
                             "Beachten Sie:\r\n\r\nDie Formatierung mit mehrzeiligen Spalten\n\r"
                             "wird nur in einem Textverarbeitungsprogramm wie LibreOffice Writer "
                             "korrekt angezeigt."));
}

TEST(PrintableList, EachListGetsOneEntryInDatenInTheOrderFirstWritten) {
    ListFolder lists;
    lists.SetBirthdayFile(kBirthdayCases + QStringLiteral("/beispiel/Wiegenfestwacht.dat"));
    lists.SetContacts(kPhoneCases + QStringLiteral("/beispiel/kontakte.vcf"));
    // The lambda refers to lists and must not outlive it.
    const auto available = [&lists] { return lists.StoreAvailable(); };
    // The request without a list serves only to fetch the entries "Daten" starts with. There are
    // three, so the first new one gets index 3.
    QStringList items = lists.Request(ListKind::NoList, ListFormat::Txt, false).dataItems;

    // One build with the index expected in "Daten" and whether the caller has to append the entry.
    struct Step {
        ListKind kind;
        ListFormat format;
        int item;
        bool append;
    };
    // The first phone list is appended at 3 and the first birthday list at 4. The later builds in
    // another format find their captions there and append nothing.
    const Step steps[] = {
        {ListKind::PhoneList, ListFormat::Rtf, 3, true},
        {ListKind::BirthdayList, ListFormat::Tex, 4, true},
        {ListKind::PhoneList, ListFormat::Txt, 3, false},
        {ListKind::BirthdayList, ListFormat::Txt, 4, false},
    };
    for (const Step &step : steps) {
        PrintableListRequest request = lists.Request(step.kind, step.format, false);
        // Each build must see the entries added by the earlier ones; with the starting list, the
        // third step would ask to append "Telefonliste" again.
        request.dataItems = items;
        const PrintableListResult result = CreatePrintableList(request, available);
        ASSERT_FALSE(result.error) << result.message.toStdString();
        const QString caption =
            step.kind == ListKind::PhoneList ? kPhoneListName : kBirthdayListName;
        EXPECT_EQ(result.kind, step.kind);
        EXPECT_EQ(result.dataCaption, caption);
        EXPECT_EQ(result.dataItem, step.item);
        EXPECT_EQ(result.appendDataItem, step.append);
        EXPECT_EQ(result.fileName, ListFileName(caption, step.format));
        // The result only says that an entry is due; adding it is left to the caller, here the
        // test.
        if (result.appendDataItem)
            items << result.dataCaption;
    }
    EXPECT_EQ(items.mid(3), QStringList({"Telefonliste", "Geburtstagsliste"}));
    // An entry belongs to a list, not to a format: two entries stand for four files, as a new
    // format does not remove the older file.
    EXPECT_EQ(ListFilesIn(lists.ProgramDir()),
              QStringList({"Geburtstagsliste.tex", "Geburtstagsliste.txt", "Telefonliste.rtf",
                           "Telefonliste.txt"}));
}

TEST(PrintableList, AFailedWriteLeavesTheOldListWhole) {
    ListFolder lists;
    // A source with birthdays is needed so that the build gets as far as writing.
    lists.SetBirthdayFile(kBirthdayCases + QStringLiteral("/gemischt_gerade/Wiegenfestwacht.dat"));
    const QString file = lists.ProgramDir() + QStringLiteral("Geburtstagsliste.txt");
    const QByteArray old = "eine ältere Liste, die ganz bleiben muss\r\n";
    WriteBytes(file, old);

    // Declared outside the block, so that the result can be checked after FullDisk has gone and
    // files are read without it.
    PrintableListResult result;
    {
        const FullDisk full;
        result = CreatePrintableList(lists.Request(ListKind::BirthdayList, ListFormat::Txt, false),
                                     kNoOutlook);
    }
    EXPECT_TRUE(result.error);
    EXPECT_TRUE(result.message.startsWith(
        QStringLiteral("Die Datei %1 kann nicht geschrieben werden").arg(file)))
        << result.message.toStdString();
    EXPECT_TRUE(result.fileName.isEmpty());
    EXPECT_EQ(result.dataItem, -1);
    EXPECT_EQ(ReadBytes(file), old);
    // The filter would also match a leftover such as Geburtstagsliste.txt.tmp, so this shows that
    // no half-written file stays beside the old list.
    EXPECT_EQ(ListFilesIn(lists.ProgramDir()), QStringList({"Geburtstagsliste.txt"}));
}

TEST(PrintableList, ErrorsOfTheSourcesEndTheBuild) {
    ListFolder lists;
    // The first entry is valid, with month 11 at the 4th and 5th character. In "Herr ohne Datum"
    // these are "r" and a blank, and this one entry ends the whole build.
    WriteBytes(lists.ProgramDir() + QStringLiteral("Wiegenfestwacht.dat"),
               "05.11.1979 Herr Lutz Durstig\r\nHerr ohne Datum\r\n");
    const PrintableListResult badEntry = CreatePrintableList(
        lists.Request(ListKind::BirthdayList, ListFormat::Rtf, false), kNoOutlook);
    EXPECT_TRUE(badEntry.error);
    EXPECT_EQ(badEntry.message,
              QStringLiteral("Der Eintrag \"Herr ohne Datum\" hat an der 4. und 5. Stelle "
                             "keinen Monat."));

    auto mapi = fake::New();
    mapi->Failing(QStringLiteral("GetDefaultFolder"), QStringLiteral("Der Ordner fehlt"));
    const fake::ScopedModel model(mapi);
    const PrintableListResult outlookError =
        CreatePrintableList(lists.Request(ListKind::PhoneList, ListFormat::Tex, false), kOutlook);
    EXPECT_TRUE(outlookError.error);
    // The text of the Outlook error arrives unchanged as the message; the exception itself does
    // not leave CreatePrintableList.
    EXPECT_EQ(outlookError.message, QStringLiteral("Der Ordner fehlt"));
    // Covers both failed builds: neither the birthday list nor the phone list has left a file.
    EXPECT_TRUE(ListFilesIn(lists.ProgramDir()).isEmpty());
}

} // namespace
} // namespace wfw::listtest
