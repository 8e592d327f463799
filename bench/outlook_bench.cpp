// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the Outlook readers over a generated store: contacts and calendar events.
#include "outlook/Outlook.h"
#include "sources/OutlookAppointments.h"
#include "sources/OutlookBirthdays.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sys/resource.h>

using namespace wfw;

namespace {

// Times ReadOutlookBirthdays and ReadOutlookAppointments over stores of generated vCard and
// iCalendar files. ContactStore and CalendarStore write a folder tree on the first call for a size
// and return its root; each benchmark hands that root to an application factory before its timed
// loop. The entries come from their index, with no random numbers, and ReportPeakMemory adds the
// memory peak of the process to the result.
const QDate kToday(2025, 12, 14);

// Does not create folders, so callers make them with mkpath first.
void Write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A store with contacts cards, one per file as address books keep them.
QString ContactStore(int contacts) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> stores;
    // The benchmark function is called several times per size, to find the iteration count and for
    // the repetitions, so the store is kept in a static map and its folder deleted only at program
    // end.
    auto &dir = stores[contacts];
    if (dir)
        return dir->path();
    dir = std::make_unique<QTemporaryDir>();
    const QString folder = dir->path() + QStringLiteral("/kontakte/privat");
    QDir().mkpath(folder);
    for (int i = 0; i < contacts; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Every tenth card has a birthday without a year, 15 December, the day after kToday. The
        // others get a full date: i = 13 gives 1953-02-14. Days end at 28, so the date exists in
        // any month.
        const QByteArray birthday =
            i % 10 == 0 ? QByteArray("--1215")
                        : QByteArray::number(1940 + i % 70) + "-" +
                              QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
                              QByteArray::number(1 + i % 28).rightJustified(2, '0');
        Write(folder + QStringLiteral("/c%1.vcf").arg(i),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:uid-" + n + "\r\nFN:Herr Vorname" + n +
                  " Nachname" + n + "\r\nN:Nachname" + n + ";Vorname" + n +
                  ";;;\r\nBDAY:" + birthday + "\r\nORG:Firma " + n + "\r\nTEL;TYPE=home:030 " + n +
                  "\r\nTEL;TYPE=cell:0171 " + n + "\r\nEMAIL;TYPE=home:person" + n +
                  "@example.org\r\nREV:20251201T120000Z\r\nEND:VCARD\r\n");
    }
    return dir->path();
}

// Five calendars holding events in total, one per file; every tenth recurs.
QString CalendarStore(int events) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> stores;
    auto &dir = stores[events];
    if (dir)
        return dir->path();
    dir = std::make_unique<QTemporaryDir>();
    const char *rules[] = {"FREQ=WEEKLY", "FREQ=YEARLY", "FREQ=MONTHLY;BYMONTHDAY=15",
                           "FREQ=DAILY;INTERVAL=3",
                           "FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20300101T000000Z"};
    for (int c = 0; c < 5; ++c)
        QDir().mkpath(dir->path() + QStringLiteral("/kalender/k%1").arg(c));
    for (int i = 0; i < events; ++i) {
        const QByteArray n = QByteArray::number(i);
        const bool recurring = i % 10 == 0;
        // A single event falls within 2025, a recurring one starts in 2015: i = 41 gives 11
        // February 2025, i = 40 gives 13 May 2015.
        const QDate day = recurring ? QDate(2015 + i % 10, 1 + i % 12, 1 + i % 28)
                                    : QDate(2025, 1, 1).addDays(i % 365);
        const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        // Start hours run from 08 to 17 and the end is 45 minutes later in the same hour, so no
        // event crosses midnight.
        const QByteArray hour = QByteArray::number(8 + i % 10).rightJustified(2, '0');
        QByteArray event =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//DE\r\nBEGIN:VEVENT\r\nUID:e" + n +
            "\r\nSUMMARY:Termin " + n + "\r\nLOCATION:Raum " + n +
            "\r\nDTSTART;TZID=Europe/Berlin:" + date + "T" + hour +
            "0000\r\nDTEND;TZID=Europe/Berlin:" + date + "T" + hour +
            "4500\r\nDTSTAMP:20251201T120000Z\r\n";
        // Recurring indexes are multiples of ten, so i / 10 steps through the five rules; i % 5
        // would pick the first each time.
        if (recurring)
            event += QByteArray("RRULE:") + rules[(i / 10) % 5] + "\r\n";
        event += "END:VEVENT\r\nEND:VCALENDAR\r\n";
        Write(dir->path() + QStringLiteral("/kalender/k%1/e%2.ics").arg(i % 5).arg(i), event);
    }
    return dir->path();
}

void ReportPeakMemory(benchmark::State &state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB. It is the peak of the whole process so far, so it includes
    // writing the store and earlier benchmarks, and does not fall for a smaller size run later.
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_ReadOutlookBirthdays(benchmark::State &state) {
    const QString root = ContactStore(int(state.range(0)));
    ScopedOutlookFactory factory([root](const QDate &today) {
        return CreateOutlookApplication(root, QDateTime(today.addDays(-1), QTime(0, 0)));
    });
    for (auto _ : state) {
        QStringList lines;
        ReadOutlookBirthdays(lines, kToday);
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ReportPeakMemory(state);
}
BENCHMARK(BM_ReadOutlookBirthdays)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ReadOutlookAppointments(benchmark::State &state) {
    const QString root = CalendarStore(int(state.range(0)));
    ScopedOutlookFactory factory([root](const QDate &today) {
        return CreateOutlookApplication(root, QDateTime(today.addDays(-1), QTime(0, 0)));
    });
    for (auto _ : state) {
        // A new list for each pass keeps the lines of earlier passes out.
        QStringList lines;
        ReadOutlookAppointments(lines, kToday);
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ReportPeakMemory(state);
}
BENCHMARK(BM_ReadOutlookAppointments)
    ->Arg(5000)
    ->Arg(25000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
