// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests on an X display share: the desktop they run on, what the X server
// says of a window's frame, the check that a control lies inside its parent and beside its
// siblings, and the screenshot of the screen.
#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace wfw {

// "1920x1080 scale 1.5": the desktop of the window's screen.
inline QString DesktopOf(const QWidget *window) {
    const QScreen *screen = window->screen();
    return QStringLiteral("%1x%2 scale %3")
        .arg(screen->geometry().width())
        .arg(screen->geometry().height())
        .arg(qEnvironmentVariable("QT_SCALE_FACTOR"));
}

// The control lies inside its parent, and on top of none of the visible controls beside it.
inline void ExpectInsideParentAndApart(const QWidget *control, const QList<QWidget *> &controls,
                                       const std::string &name) {
    EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << name;
    for (const QWidget *other : controls) {
        if (other != control && other->isVisible() &&
            other->parentWidget() == control->parentWidget()) {
            EXPECT_FALSE(other->geometry().intersects(control->geometry()))
                << name << " overlaps " << other->objectName().toStdString() << " "
                << other->property("text").toString().toStdString();
        }
    }
}

// What a command prints; empty when it does not end within 20 s.
inline QString CommandOutput(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The window's frame as the X server has it, the window manager's decorations included, in
// logical pixels (grown to whole ones); empty while the window manager has not framed it.
// Qt's own frameGeometry() can keep what it read before the frame was complete.
inline QRect FrameOnScreen(const QWidget *window) {
    const QString id = QString::number(window->winId());
    const QStringList extents =
        CommandOutput(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")})
            .section(QLatin1Char('='), 1)
            .split(QLatin1Char(','));
    if (extents.size() != 4)
        return {};
    const QString info = CommandOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto value = [&](const char *label) {
        const QRegularExpression line(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return info.contains(line) ? line.match(info).captured(1).toInt() : 0;
    };
    const int left = extents[0].trimmed().toInt(), right = extents[1].trimmed().toInt();
    const int top = extents[2].trimmed().toInt(), bottom = extents[3].trimmed().toInt();
    const QRectF device(value("Absolute upper-left X") - left, value("Absolute upper-left Y") - top,
                        value("Width") + left + right, value("Height") + top + bottom);
    const qreal scale = window->devicePixelRatioF();
    return QRectF(device.topLeft() / scale, device.size() / scale).toAlignedRect();
}

// The frame once the window manager has framed the window (long on a loaded machine); empty
// when it has not within 30 s.
inline QRect WaitForFrameOnScreen(const QWidget *window) {
    QRect frame;
    if (!QTest::qWaitFor([&] { return !(frame = FrameOnScreen(window)).isEmpty(); }, 30000))
        return {};
    return frame;
}

// "769x627+128+70 in 1024x768": a frame and the screen's free area, for a failed check.
inline std::string Placement(const QRect &frame, const QRect &area) {
    return QStringLiteral("%1x%2+%3+%4 in %5x%6")
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x())
        .arg(frame.y())
        .arg(area.width())
        .arg(area.height())
        .toStdString();
}

// The whole screen, saved as <prefix>_<desktop>_<what>.png in the build folder.
inline void SaveScreenshot(const QWidget *window, const QString &prefix, const QString &what) {
    QTest::qWait(200);
    const QString file =
        QStringLiteral(WFW_BUILD_DIR "/%1_%2_%3.png")
            .arg(prefix, DesktopOf(window).replace(QLatin1Char(' '), QLatin1Char('_')), what);
    window->screen()->grabWindow(0).save(file);
}

} // namespace wfw
