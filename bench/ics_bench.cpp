// SPDX-License-Identifier: GPL-3.0-or-later
// Reading time of generated calendar files: a third weekly, a third yearly, a third single
// events, as a calendar program writes them; a third of the repeating events use INTERVAL,
// COUNT or BYDAY. And the time a file of hostile rules takes, and one of 20,000 of them.
#include "sources/IcsReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

const QDate kToday(2025, 12, 14);

QByteArray Calendar(int events) {
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//DE\r\n";
    for (int i = 0; i < events; ++i) {
        const QDate day = QDate(2015, 1, 1).addDays(i % 4000);
        const QByteArray date = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        const QByteArray n = QByteArray::number(i);
        text += "BEGIN:VEVENT\r\nUID:" + n + "@bench\r\nDTSTAMP:20251201T120000Z\r\n";
        // Every third repeating event has a richer rule: INTERVAL, COUNT or BYDAY in turn.
        const int richer = (i / 3) % 3 == 0 ? (i / 9) % 3 + 1 : 0;
        switch (i % 3) {
        case 0: {
            const char *rules[] = {"FREQ=WEEKLY;UNTIL=20300101T000000Z",
                                   "FREQ=WEEKLY;UNTIL=20300101T000000Z;INTERVAL=2",
                                   "FREQ=WEEKLY;COUNT=10",
                                   "FREQ=WEEKLY;UNTIL=20300101T000000Z;BYDAY=MO,TH"};
            text += "SUMMARY:Chorprobe " + n + "\r\nDTSTART;TZID=Europe/Berlin:" + date +
                    "T183000\r\nDTEND;TZID=Europe/Berlin:" + date +
                    "T200000\r\nRRULE:" + rules[richer] +
                    "\r\nLOCATION:Gemeindesaal\\, Kirchstraße 3\r\n";
            break;
        }
        case 1: {
            const QByteArray month = QByteArray::number(day.month());
            const QByteArray rules[] = {"FREQ=YEARLY", "FREQ=YEARLY;INTERVAL=2",
                                        "FREQ=YEARLY;COUNT=50",
                                        "FREQ=YEARLY;BYMONTH=" + month + ";BYDAY=2SU"};
            text += (i % 2 ? "SUMMARY:Geburtstag von Jürgen Müller " : "SUMMARY:Jahrestag ") + n +
                    "\r\nDTSTART;VALUE=DATE:" + QByteArray::number(1950 + i % 70) + date.mid(4) +
                    "\r\nRRULE:" + rules[richer] + "\r\n";
            break;
        }
        default:
            text += "SUMMARY:Besprechung " + n + "\r\nDTSTART:" + date +
                    "T090000Z\r\nDTEND:" + date +
                    "T103000Z\r\nDESCRIPTION:Eine l\xC3\xA4ngere Beschreibung, die der "
                    "Kalender auf mehrere Zeilen\r\n  umbricht, damit die Zeilen nicht zu lang "
                    "werden.\r\n";
            break;
        }
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Erinnerung\r\n"
                "END:VALARM\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// One generated file per size, kept for the whole run.
QString CalendarFile(int events) {
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto &path = files[events];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("bench-%1.ics").arg(events));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return path;
        file.write(Calendar(events));
    }
    return path;
}

void BM_ReadIcsAppointments(benchmark::State &state) {
    const QString path = CalendarFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList records;
        wfw::ReadIcsAppointments(path, kToday, records);
        benchmark::DoNotOptimize(records);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadIcsAppointments)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReadIcsBirthdays(benchmark::State &state) {
    const QString path = CalendarFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList records;
        wfw::ReadIcsBirthdays(path, records);
        benchmark::DoNotOptimize(records);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadIcsBirthdays)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The rules that hung or slowed the reading, 400 events of each: impossible ones below a
// day and of a day, one in a time zone, huge counts from the year 1, a count the search
// has to walk until its bound.
QString HostileFile() {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("feindlich.ics"));
    if (QFile::exists(path))
        return path;
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//DE\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Feind\r\nBEGIN:STANDARD\r\n"
                      "DTSTART:20250101T000000\r\nRRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\n"
                      "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const char *events[] = {
        "DTSTART:20250101T100000\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30;COUNT=5",
        "DTSTART;TZID=Feind:20250101T100000\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30",
        "DTSTART:20250101T100000\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30",
        "DTSTART:00010101T100000\r\nRRULE:FREQ=DAILY;COUNT=1000000",
        "DTSTART:00010101T100000\r\nRRULE:FREQ=DAILY;COUNT=700000",
        "DTSTART:20200101T000000\r\nRRULE:FREQ=SECONDLY;BYSECOND=0;BYMINUTE=0;COUNT=2000000000",
    };
    for (int i = 0; i < 400; ++i)
        for (const char *event : events)
            text += "BEGIN:VEVENT\r\nSUMMARY:Feind\r\n" + QByteArray(event) + "\r\nEND:VEVENT\r\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text + "END:VCALENDAR\r\n");
    return path;
}

void BM_ReadHostileCalendar(benchmark::State &state) {
    const QString path = HostileFile();
    for (auto _ : state) {
        QStringList records;
        wfw::ReadIcsAppointments(path, kToday, records);
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_ReadHostileCalendar)->Unit(benchmark::kMillisecond);

// 20,000 hostile rules in one file of about 2.3 MB, which took 41 s while each search was
// bounded on its own: the reading's budget, counted in steps, lets fifty of them search to
// their bound and the others as far as a real rule needs; those it leaves out are named.
QString ManyHostileRulesFile() {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("regeln.ics"));
    if (QFile::exists(path))
        return path;
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//DE\r\n";
    // Secondly rules whose count binds from days back: each search walks until its bound.
    for (int i = 0; i < 20000; ++i)
        text += "BEGIN:VEVENT\r\nUID:regel-" + QByteArray::number(i) +
                "@bench\r\nSUMMARY:Feindlich\r\nDTSTART:20251201T000000\r\n"
                "RRULE:FREQ=SECONDLY;COUNT=1200000\r\nEND:VEVENT\r\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text + "END:VCALENDAR\r\n");
    return path;
}

void BM_ReadManyHostileRules(benchmark::State &state) {
    const QString path = ManyHostileRulesFile();
    for (auto _ : state) {
        const wfw::IcsRecords records = wfw::ReadIcsRecords(path, kToday, false, true);
        benchmark::DoNotOptimize(records);
        state.counters["skipped"] = records.skippedRepetitions;
    }
    state.counters["bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_ReadManyHostileRules)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
