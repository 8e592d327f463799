// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder's gathering and rules over generated list files of growing size.
#include "GeneratedLists.h"
#include "reminder/ReminderRun.h"
#include "sources/ListFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace wfw;

// Times GatherReminderLines over a birthday and an appointment file written to a temporary folder
// before the timed loop, for 1000, 10,000 and 100,000 lines each. SetComplexityN passes the line
// count on, from which Complexity() picks the curve that fits the times best.
static void BM_GatherReminderLines(benchmark::State &state) {
    const int lines = int(state.range(0));
    QTemporaryDir dir;
    RunOptions options;
    options.ProgramDir = dir.path() + "/";
    options.UseBirthdayFile = true;
    options.UseAppointmentFile = true;
    for (const auto &[name, bytes] :
         {std::pair{kBirthdayFileName, bench::GenerateBirthdayFile(lines)},
          std::pair{kAppointmentFileName, bench::GenerateAppointmentFile(lines)}}) {
        QFile file(options.ProgramDir + name);
        // An error set before the loop makes it run no passes, so no time is reported for missing
        // input.
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write list file");
        file.write(bytes);
    }
    for (auto _ : state) {
        ReminderLines result = GatherReminderLines(options, QDate(2025, 12, 14));
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(lines);
}
BENCHMARK(BM_GatherReminderLines)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
