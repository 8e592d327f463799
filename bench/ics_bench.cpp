// Reading time of generated calendar files: a third weekly, a third yearly, a third single
// events, as a calendar program writes them.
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
        switch (i % 3) {
        case 0:
            text += "SUMMARY:Chorprobe " + n + "\r\nDTSTART;TZID=Europe/Berlin:" + date +
                    "T183000\r\nDTEND;TZID=Europe/Berlin:" + date +
                    "T200000\r\nRRULE:FREQ=WEEKLY;UNTIL=20300101T000000Z\r\n"
                    "LOCATION:Gemeindesaal\\, Kirchstraße 3\r\n";
            break;
        case 1:
            text += (i % 2 ? "SUMMARY:Geburtstag von Jürgen Müller " : "SUMMARY:Jahrestag ") + n +
                    "\r\nDTSTART;VALUE=DATE:" + QByteArray::number(1950 + i % 70) + date.mid(4) +
                    "\r\nRRULE:FREQ=YEARLY\r\n";
            break;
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

} // namespace

BENCHMARK_MAIN();
