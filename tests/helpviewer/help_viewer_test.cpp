// The help viewer on a real X server: it lives inside the host window it is given, follows
// its size, hands later starts over to the running instance and ends with its host.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tests run the real programs as child processes and judge them from outside, with X11 command
// line tools. StartHost yields the panel id that the host prints, StartViewer passes it on, and
// the checks on child windows and pixels are polled through Eventually, since the processes draw
// and resize in their own time. The fixture keeps the processes it starts in one list, which
// TearDown ends.
const QString kViewer = QStringLiteral(WFW_BIN_DIR "/wiegenfestwacht-hilfe");
const QString kHost = QStringLiteral(WFW_HOST);
const QString kPdf = QStringLiteral(WFW_BIN_DIR "/Wiegenfestwacht.pdf");

struct Child {
    QString id;
    QString name;
    int width = 0;
    int height = 0;
};

// The direct child windows of an X11 window, as xwininfo lists them.
QList<Child> Children(quint64 window) {
    QProcess xwininfo;
    xwininfo.start(u"xwininfo"_s, {u"-children"_s, u"-id"_s, QString::number(window)});
    xwininfo.waitForFinished(10000);
    // Picks id, name, width and height out of a line such as 0x1e00007 "Hilfe": ("a" "b")
    // 600x500+0+0  +10+10, here 600 and 500. Header lines do not match. The name keeps its quotes,
    // so it is searched, not compared.
    static const QRegularExpression line(
        uR"(^\s+(0x[0-9a-f]+) (.*): \(.*\)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+[+-]\d+[+-]\d+$)"_s);
    QList<Child> children;
    for (const QString &text : QString::fromUtf8(xwininfo.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            children.append(
                {m.captured(1), m.captured(2), m.captured(3).toInt(), m.captured(4).toInt()});
    }
    // Also empty when xwininfo fails or takes too long, just as for a window without children.
    return children;
}

// Waits for a condition that another process brings about; gives up after a generous while.
bool Eventually(const std::function<bool()> &condition) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    // One last look, as the condition may have come true during the final sleep.
    return condition();
}

bool ShowsViewerOfSize(quint64 host, int width, int height) {
    const QList<Child> children = Children(host);
    return children.size() == 1 && children[0].name.contains(u"Hilfe"_s) &&
           children[0].width == width && children[0].height == height;
}

// The number of colours on the window's screenshot: a blank panel has one, a shown page many.
int ColoursShown(quint64 window) {
    // The shell is needed for the pipe. arg() replaces only %1, so %k reaches identify unchanged.
    QProcess import;
    import.start(u"sh"_s,
                 {u"-c"_s, u"import -window %1 png:- | identify -format %k -"_s.arg(window)});
    import.waitForFinished(30000);
    // Output that is no number, as after a failed screenshot, gives 0 and so counts as nothing
    // shown.
    return import.readAllStandardOutput().trimmed().toInt();
}

class HelpViewerOnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "runs under xvfb-run";
        for (const QString &tool : {u"xwininfo"_s, u"xdotool"_s, u"import"_s, u"identify"_s})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty())
                << tool.toStdString() << " is missing (scripts/setup.sh installs it)";
        environment_ = QProcessEnvironment::systemEnvironment();
        // An inherited platform such as offscreen would keep the windows off the X server.
        environment_.remove(u"QT_QPA_PLATFORM"_s);
        // The process id keeps test runs side by side apart, while the viewers within one run
        // share the value.
        environment_.insert(u"WIEGENFESTWACHT_HILFE_KANAL"_s,
                            u"wfw-hilfe-test-%1"_s.arg(QCoreApplication::applicationPid()));
    }

    void TearDown() override {
        for (QProcess *process : processes_) {
            process->kill();
            // Waiting keeps a dying viewer or host from reaching into the next test.
            process->waitForFinished(10000);
            delete process;
        }
    }

    QProcess *Start(const QString &program, const QStringList &arguments) {
        auto *process = new QProcess;
        process->setProcessEnvironment(environment_);
        // Standard output stays readable for the window id; errors appear among the test's own.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, arguments);
        // Listed before the wait, so that TearDown also deletes a process that failed to start.
        // The caller must not delete it.
        processes_.append(process);
        EXPECT_TRUE(process->waitForStarted(10000)) << program.toStdString();
        return process;
    }

    // A host window; its panel's id.
    quint64 StartHost(QProcess **process = nullptr) {
        QProcess *host = Start(kHost, {});
        EXPECT_TRUE(host->waitForReadyRead(30000));
        if (process != nullptr)
            *process = host;
        // A missing or unreadable line gives 0.
        return host->readLine().trimmed().toULongLong();
    }

    QProcess *StartViewer(quint64 host) {
        return Start(kViewer, {u"-reuse-instance"_s, u"-plugin"_s, QString::number(host), kPdf});
    }

    QProcessEnvironment environment_;
    QList<QProcess *> processes_;
};

TEST_F(HelpViewerOnDisplay, ShowsItselfInsideTheHostAndFollowsItsSize) {
    const quint64 host = StartHost();
    ASSERT_NE(host, 0u);
    StartViewer(host);
    EXPECT_TRUE(Eventually([&] { return ShowsViewerOfSize(host, 600, 500); }))
        << Children(host).size() << " children";
    EXPECT_TRUE(Eventually([&] { return ColoursShown(host) > 16; })) << "no page to be seen";

    // Resizes the panel itself from outside, without the host's doing.
    QProcess::execute(u"xdotool"_s, {u"windowsize"_s, QString::number(host), u"420"_s, u"310"_s});
    EXPECT_TRUE(Eventually([&] { return ShowsViewerOfSize(host, 420, 310); }));
}

TEST_F(HelpViewerOnDisplay, ASecondStartHandsTheFileToTheRunningViewer) {
    const quint64 first = StartHost();
    QProcess *viewer = StartViewer(first);
    ASSERT_TRUE(Eventually([&] { return ShowsViewerOfSize(first, 600, 500); }));

    // A second host makes the move visible: its panel must gain the viewer and the first one lose
    // it.
    const quint64 second = StartHost();
    QProcess *again = StartViewer(second);
    ASSERT_TRUE(again->waitForFinished(30000));
    EXPECT_EQ(again->exitCode(), 0);
    EXPECT_TRUE(Eventually([&] { return ShowsViewerOfSize(second, 600, 500); }));
    EXPECT_TRUE(Children(first).isEmpty());
    EXPECT_EQ(viewer->state(), QProcess::Running);
}

TEST_F(HelpViewerOnDisplay, EndsWhenTheHostWindowGoesAway) {
    QProcess *hostProcess = nullptr;
    const quint64 host = StartHost(&hostProcess);
    QProcess *viewer = StartViewer(host);
    ASSERT_TRUE(Eventually([&] { return ShowsViewerOfSize(host, 600, 500); }));

    // A killed host cannot tell the viewer anything; its windows vanish when the X server closes
    // its connection.
    hostProcess->kill();
    ASSERT_TRUE(viewer->waitForFinished(30000));
    // A viewer that crashed over the lost window would fail here.
    EXPECT_EQ(viewer->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer->exitCode(), 0);
}

TEST_F(HelpViewerOnDisplay, RefusesAWindowThatDoesNotExist) {
    QProcess *viewer = StartViewer(0x7ffffff0);
    ASSERT_TRUE(viewer->waitForFinished(30000));
    EXPECT_NE(viewer->exitCode(), 0);
}

} // namespace
