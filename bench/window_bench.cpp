// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration window: creation to first paint, and the test button over large list
// files compared with the same reminder run without the window.
#include "platform/ScriptedDialogs.h"
#include "platform/Sound.h"
#include "reminder/ReminderRun.h"
#include "reminder/RunOptions.h"
#include "sources/ListFiles.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace wfw;

namespace {

// Times the configuration window from construction to first paint, and a click on its test button
// against a direct RunReminder call. The last two work on list files that WriteLists makes from a
// fixed seed, so their input is equal. Scripted dialogs and a sound class that plays nothing stand
// in for the user and the device; the collected messages are cleared after each pass so that they
// do not pile up.
class Quiet : public Sound {
  public:
    int WaveOutDeviceCount() override { return 0; }
    void PlayWave(const QByteArray &) override {}
    void Beep() override {}
};

// The same shape of list as the reminder benchmark: random days, fixed seed.
void WriteLists(const QString &dir, int lines) {
    QRandomGenerator random(4711);
    QByteArray birthdays = "; Geburtstagsliste\r\n";
    QByteArray appointments = "; Terminliste\r\n";
    for (int i = 0; i < lines; ++i) {
        // bounded excludes its upper limit: days 1 to 28, months 1 to 12, years 1930 to 2019.
        // Width 2 with fill '0' turns 5 into "05".
        birthdays += QStringLiteral("%1.%2.%3 %4 %5\r\n")
                         .arg(random.bounded(1, 29), 2, 10, QLatin1Char('0'))
                         .arg(random.bounded(1, 13), 2, 10, QLatin1Char('0'))
                         .arg(random.bounded(1930, 2020))
                         .arg(i % 2 ? QStringLiteral("Herr Max Mustermann")
                                    : QStringLiteral("Frau Erika Musterfrau"))
                         .arg(i)
                         .toUtf8();
        // Every third line gets year 0, printed as "0000" by the width of 4, and draws no number
        // for it.
        const int year = i % 3 == 0 ? 0 : random.bounded(1990, 2030);
        appointments += QStringLiteral("%1.%2.%3 %4 %5\r\n")
                            .arg(random.bounded(1, 29), 2, 10, QLatin1Char('0'))
                            .arg(random.bounded(1, 13), 2, 10, QLatin1Char('0'))
                            .arg(year, 4, 10, QLatin1Char('0'))
                            .arg(i % 3 == 2 ? QStringLiteral("@10.00 Besprechung")
                                            : QStringLiteral("Jahrestag"))
                            .arg(i)
                            .toUtf8();
    }
    for (const auto &[name, bytes] :
         {std::pair{kBirthdayFileName, birthdays}, std::pair{kAppointmentFileName, appointments}}) {
        QFile file(dir + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
}

MainWindowEnvironment Environment(const QString &dir, RunOptions &options, Dialogs &dialogs,
                                  Sound &sound) {
    // Members are filled by position, so this order must match their declaration. The fixed date
    // keeps results independent of the day the benchmark runs.
    return {dir,
            dir + QStringLiteral("wiegenfestwacht"),
            [] { return false; },
            [] { return QDate(2025, 12, 14); },
            options,
            dialogs,
            sound};
}

// Sees the window's first paint.
class PaintWatch : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        // False lets the event go on to the window; true would swallow the paint.
        return false;
    }
};

} // namespace

static void BM_WindowToFirstPaint(benchmark::State &state) {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Quiet quiet;
    RunOptions options;
    for (auto _ : state) {
        // Building and destroying the window both count, as form lives inside the loop. watch is
        // declared later and so destroyed first, which also removes it as event filter.
        MainWindow form(Environment(dir.path() + QStringLiteral("/"), options, dialogs, quiet));
        PaintWatch watch;
        form.installEventFilter(&watch);
        form.show();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
// Wall time, because waiting for the display uses little processor time.
BENCHMARK(BM_WindowToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_TestButton(benchmark::State &state) {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/");
    WriteLists(root, int(state.range(0)));
    ScriptedDialogs dialogs;
    Quiet quiet;
    RunOptions options;
    MainWindow form(Environment(root, options, dialogs, quiet));
    // Both widgets are found by object name; renaming one in the window makes findChild return
    // null here.
    form.findChild<QAbstractButton *>(QStringLiteral("useOutlookBox"))
        ->setChecked(false); // no PIM store here
    auto *test = form.findChild<QAbstractButton *>(QStringLiteral("testButton"));
    for (auto _ : state) {
        test->click(); // up to the message box (scripted: returns at once)
        // Without this check a click that shows no birthdays would count as a very fast run. It
        // expects exactly one message, so the list must be emptied after each pass.
        if (dialogs.messages.size() != 1 ||
            !dialogs.messages[0].text.contains(QStringLiteral("Geburtstage stehen an:"))) {
            state.SkipWithError("the test run showed no reminder");
            // SkipWithError does not end a range-for loop by itself.
            break;
        }
        dialogs.messages.clear();
    }
}
BENCHMARK(BM_TestButton)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reminder as reminder mode runs it, with the same files and options.
static void BM_ReminderRunAlone(benchmark::State &state) {
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/");
    // Same seed as in the button benchmark, so equal counts give equal files.
    WriteLists(root, int(state.range(0)));
    ScriptedDialogs dialogs;
    Quiet quiet;
    RunOptions options;
    options.ProgramDir = root;
    options.UseBirthdayFile = true;
    options.UseAppointmentFile = true;
    options.RoundBirthdayInterval = 3;
    for (auto _ : state) {
        RunReminder(options, QDate(2025, 12, 14), dialogs, quiet);
        dialogs.messages.clear();
    }
}
BENCHMARK(BM_ReminderRunAlone)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) {
    // Widgets need a QApplication before the first is made, which BENCHMARK_MAIN would not create.
    // It also takes Qt's own options out of argv before the benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
