// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the printable lists: each form of the birthday list over generated record lines
// and of the phone list over generated contacts, and both whole builds from a birthday
// list file and a contacts store to the written file.
#include "lists/BirthdayList.h"
#include "lists/PhoneList.h"
#include "lists/PrintableList.h"
#include "outlook/Outlook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

using namespace wfw;

namespace {

// Times the builders of the birthday and phone lists alone, then CreatePrintableList from source
// files to result. The first two get their input from BirthdayLines and Contacts before the timed
// loop; the third gets a folder tree that GeneratedFolders writes from the same two generators and
// keeps for later runs with that count. Fixed seeds and a fixed today keep the input equal between
// runs.
const QDate kToday(2025, 12, 14);
// The generators index both arrays modulo 7, so each must keep at least seven names; an eighth
// would not be used until the modulus changes.
const char *const kFirstNames[] = {"Max", "Erika", "Jörg", "Ännchen", "Łucja", "Antonín", "Lutz"};
const char *const kLastNames[] = {"Müller",          "Öztürk",     "Dvořák", "Groß",
                                  "Schmidt & Söhne", "Anna_Maria", "Weiß"};

// Record lines in random order of days, many of them sharing a day.
QStringList BirthdayLines(int count) {
    std::mt19937 random(4711);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        // Offsets 0 to 364 from 1 January stay within the drawn year, so 31 December of a leap
        // year does not occur.
        const QDate day = QDate(1930 + int(random() % 90), 1, 1).addDays(int(random() % 365));
        // The first name changes with every line, the last name every seven: i = 8 gives "Frau
        // Erika Öztürk8". The index keeps lines distinct even where day and names are equal.
        lines << day.toString(QStringLiteral("dd.MM.yyyy")) +
                     (i % 2 ? QStringLiteral(" Herr ") : QStringLiteral(" Frau ")) +
                     QString::fromUtf8(kFirstNames[i % 7]) + QLatin1Char(' ') +
                     QString::fromUtf8(kLastNames[(i / 7) % 7]) + QString::number(i);
    }
    return lines;
}

std::vector<PhoneContact> Contacts(int count) {
    std::mt19937 random(4711);
    std::vector<PhoneContact> contacts;
    for (int i = 0; i < count; ++i) {
        // One drawn number goes into the name, phones and address of a contact. It can repeat, so
        // contacts need not be unique.
        const QString n = QString::number(random() % 100000);
        contacts.push_back({QString::fromUtf8(kLastNames[i % 7]) + n,
                            QString::fromUtf8(kFirstNames[(i / 7) % 7]), "030 " + n, "089 " + n,
                            "0171 " + n, "person" + n + "@example.org"});
    }
    return contacts;
}

void BM_BirthdayList(benchmark::State &state) {
    const QStringList lines = BirthdayLines(int(state.range(0)));
    // The second argument is the number of a ListFormat value, from 0 to 2.
    const auto format = ListFormat(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildBirthdayList(lines, format, true, kToday));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BirthdayList)
    ->ArgsProduct({{1000, 5000, 10000}, {0, 1, 2}})
    ->ArgNames({"lines", "format"})
    ->Unit(benchmark::kMillisecond);

void BM_PhoneList(benchmark::State &state) {
    const std::vector<PhoneContact> contacts = Contacts(int(state.range(0)));
    const auto format = ListFormat(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPhoneList(contacts, format, true, kToday));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhoneList)
    ->ArgsProduct({{1000, 5000, 10000}, {0, 1, 2}})
    ->ArgNames({"contacts", "format"})
    ->Unit(benchmark::kMillisecond);

// The folder of path must exist, since QFile creates the file but no folders.
void Write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A program folder with a birthday list file and a store with one card per contact.
struct Folders {
    // Owns the tree: its destructor deletes the folder both paths point into.
    QTemporaryDir dir;
    QString programDir;
    QString storeRoot;
};

const Folders &GeneratedFolders(int count) {
    static std::map<int, std::unique_ptr<Folders>> made;
    // A new count gets a null pointer here, filled below. The map owns each Folders on the heap
    // and drops none before the program ends, so returned references stay valid as it grows.
    auto &folders = made[count];
    if (folders)
        return *folders;
    folders = std::make_unique<Folders>();
    // Ends in a slash because the file name is appended directly.
    folders->programDir = folders->dir.path() + QStringLiteral("/programm/");
    folders->storeRoot = folders->dir.path() + QStringLiteral("/pim");
    QDir().mkpath(folders->programDir);
    QDir().mkpath(folders->storeRoot + QStringLiteral("/kontakte"));
    Write(folders->programDir + QStringLiteral("Wiegenfestwacht.dat"),
          BirthdayLines(count).join(QStringLiteral("\r\n")).toUtf8());
    int i = 0;
    for (const PhoneContact &c : Contacts(count)) {
        Write(folders->storeRoot + QStringLiteral("/kontakte/c%1.vcf").arg(i++),
              ("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + c.firstName + ' ' + c.lastName +
               "\r\nN:" + c.lastName + ';' + c.firstName + ";;;\r\nTEL;TYPE=home:" + c.homePhone +
               "\r\nTEL;TYPE=work:" + c.businessPhone + "\r\nTEL;TYPE=cell:" + c.mobilePhone +
               "\r\nEMAIL:" + c.email + "\r\nEND:VCARD\r\n")
                  .toUtf8());
    }
    return *folders;
}

// The whole click: reading the sources, building, writing the file atomically.
void BM_CreatePrintableList(benchmark::State &state) {
    // Writing the files happens outside the timed loop, and the second kind reuses those of the
    // first.
    const Folders &folders = GeneratedFolders(int(state.range(0)));
    const QString root = folders.storeRoot;
    ScopedOutlookFactory factory([root](const QDate &today) {
        return CreateOutlookApplication(root, QDateTime(today.addDays(-1), QTime(0, 0)));
    });
    PrintableListRequest request;
    request.kind = ListKind(state.range(1));
    request.format = ListFormat::Rtf;
    request.withEmail = true;
    request.useOutlook = false;
    request.programDir = folders.programDir;
    request.today = kToday;
    for (auto _ : state) {
        const PrintableListResult result = CreatePrintableList(request, [] { return true; });
        if (result.error)
            state.SkipWithError(result.message.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreatePrintableList)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"entries", "kind"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
