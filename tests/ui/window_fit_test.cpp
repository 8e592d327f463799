// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a real desktop of a given size and scale (run through on_desktop.sh): it
// fits the screen, every control lies inside its parent and beside its siblings, every
// control can be brought into view, no text is shrunk; also at the smallest window size.
#include "fit_checks.h"
#include "main_window_fixture.h"
#include "ui/WindowFrame.h"

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>

namespace wfw {
namespace {

// What the user sees and uses: buttons, boxes, fields, labels, groups, the pages, the editor.
bool IsControl(const QWidget *widget) {
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return false; // Qt's own parts of a control
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLabel *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QGroupBox *>(widget) || qobject_cast<const QTabWidget *>(widget) ||
           qobject_cast<const QTextEdit *>(widget);
}

// A line edit inside a spin box belongs to it.
bool IsPartOfAnother(const QWidget *widget) {
    return qobject_cast<const QAbstractSpinBox *>(widget->parentWidget()) != nullptr;
}

class WindowFit : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
            << "runs through on_desktop.sh";
        WriteFile(QStringLiteral("Wiegenfestwacht.dat"), "14.12.1980 Herr Max Mustermann\r\n");
    }

    QString Where() const { return DesktopOf(form.get()); }

    // Every check on the page shown now.
    void CheckPage(const QString &page) {
        const QFont desktopFont = QApplication::font();
        const QRect window = form->rect();
        QList<QWidget *> controls;
        for (QWidget *widget : form->findChildren<QWidget *>())
            if (IsControl(widget) && !IsPartOfAnother(widget) && widget->isVisibleTo(form.get()))
                controls << widget;
        ASSERT_GT(controls.size(), 10) << page.toStdString();
        for (QWidget *control : controls) {
            const std::string name =
                (page + QLatin1Char('/') + control->objectName() + QLatin1Char(' ') +
                 control->metaObject()->className() + QLatin1Char(' ') +
                 control->property("text").toString() + QLatin1Char(' ') + Where())
                    .toStdString();
            if (!control->isVisible())
                continue; // on the other page
            ExpectInsideParentAndApart(control, controls, name);
            EXPECT_GE(control->font().pointSizeF(), desktopFont.pointSizeF()) << name;
            // Scrolled into view where its page scrolls, it lies inside the window.
            for (QWidget *up = control->parentWidget(); up; up = up->parentWidget())
                if (auto *scroll = qobject_cast<QScrollArea *>(up))
                    scroll->ensureWidgetVisible(control, 0, 0);
            const QRect shown(control->mapTo(form.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(window.contains(shown)) << name;
        }
    }

    void CheckBothPages() {
        auto *pages = Control<QTabWidget>("pages");
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            CheckPage(pages->tabText(i));
        }
        pages->setCurrentIndex(0);
    }

    void Screenshot(const QString &what) {
        SaveScreenshot(form.get(), QStringLiteral("window"), what);
    }
};

TEST_F(WindowFit, OpensInsideTheScreenAtFullSizeWhereItFits) {
    outlook = false;
    Open();
    // The window manager frames the window.
    const QRect outer = WaitForFrameOnScreen(form.get());
    ASSERT_FALSE(outer.isEmpty()) << "no frame: " << Where().toStdString();
    const QRect area = form->screen()->availableGeometry();
    // At scale 2 a frame of an odd number of device pixels comes out one logical pixel larger.
    const int rounding = form->devicePixelRatio() > 1 ? 1 : 0;
    EXPECT_TRUE(area.adjusted(0, 0, rounding, rounding).contains(outer))
        << Where().toStdString() << ": " << Placement(outer, area);
    // The full size where it fits with a frame, else maximised: the desktop fits it.
    if (area.width() >= 1413 + kFrameAllowance.width() &&
        area.height() >= 854 + kFrameAllowance.height()) {
        EXPECT_EQ(form->size(), QSize(1413, 854)) << Where().toStdString();
    } else {
        EXPECT_TRUE(form->isMaximized()) << Where().toStdString();
    }
    CheckBothPages();
    Screenshot(QStringLiteral("opened"));
}

TEST_F(WindowFit, EverythingStaysReachableAtTheSmallestSize) {
    Open();
    form->resize(form->minimumSize());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == form->minimumSize(); }, 30000));
    EXPECT_TRUE(form->screen()->availableGeometry().size().boundedTo(form->minimumSize()) ==
                form->minimumSize())
        << "the smallest window fits the screen: " << Where().toStdString();
    CheckBothPages();
    Screenshot(QStringLiteral("smallest"));
}

} // namespace
} // namespace wfw
