// What both window fit tests share: the desktop they run on, the check that a control lies
// inside its parent and beside its siblings, and the screenshot of the screen.
#pragma once

#include <QList>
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

// The whole screen, saved as <prefix>_<desktop>_<what>.png in the build folder.
inline void SaveScreenshot(const QWidget *window, const QString &prefix, const QString &what) {
    QTest::qWait(200);
    const QString file =
        QStringLiteral(WFW_BUILD_DIR "/%1_%2_%3.png")
            .arg(prefix, DesktopOf(window).replace(QLatin1Char(' '), QLatin1Char('_')), what);
    window->screen()->grabWindow(0).save(file);
}

} // namespace wfw
