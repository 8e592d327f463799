// SPDX-License-Identifier: GPL-3.0-or-later
// The gender window on a real desktop of a given size and scale (run through on_desktop.sh):
// at its full size where the screen holds it, every control inside the window and beside its
// siblings, no caption or wrapped text cut off, also at its smallest size; screenshots of both.
#include "fit_checks.h"
#include "gender_window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace wfw {
namespace {

class GenderWindowFit : public GenderWindowTest {
  protected:
    void SetUp() override {
        GenderWindowTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
            << "runs through on_desktop.sh";
    }

    QString Where() const { return DesktopOf(form.get()); }

    void CheckControls() {
        const std::string where = Where().toStdString();
        QList<QWidget *> controls;
        for (QWidget *widget : form->findChildren<QWidget *>())
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
                controls << widget;
        ASSERT_EQ(controls.size(), 9) << where; // the grid, the group, two labels, the panel,
                                                // four buttons
        for (QWidget *control : controls) {
            const std::string name = control->objectName().toStdString() + " " + where;
            EXPECT_TRUE(control->isVisible()) << name;
            ExpectInsideParentAndApart(control, controls, name);
            EXPECT_TRUE(form->rect().contains(
                QRect(control->mapTo(form.get(), QPoint(0, 0)), control->size())))
                << name;
            if (auto *button = qobject_cast<QPushButton *>(control)) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << name << " cut off";
            }
            if (auto *label = qobject_cast<QLabel *>(control)) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << name << " cut off";
            }
        }
        // At least the names and the gender can be read without scrolling, in a few rows.
        auto *header = Grid()->horizontalHeader();
        EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2),
                  Grid()->viewport()->width())
            << where;
        EXPECT_LE(Grid()->rowViewportPosition(3) + Grid()->rowHeight(3),
                  Grid()->viewport()->height())
            << where;
    }

    void Screenshot(const QString &what) {
        SaveScreenshot(form.get(), QStringLiteral("gender_window"), what);
    }
};

TEST_F(GenderWindowFit, OpensAtFullSizeWhereItFits) {
    Open();
    // The window manager frames the window.
    const QRect outer = WaitForFrameOnScreen(form.get());
    ASSERT_FALSE(outer.isEmpty()) << "no frame: " << Where().toStdString();
    const QRect area = form->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(outer)) << Where().toStdString() << ": " << Placement(outer, area);
    const QSize frame = outer.size() - form->size();
    // At a fractional scale the desktop places the window at a position that is no whole
    // device pixel, and its size comes back rounded by one pixel.
    const qreal scale = form->devicePixelRatioF();
    const int rounding = scale == qRound(scale) ? 0 : 1;
    const bool fullSize =
        area.width() >= 767 + frame.width() && area.height() >= 602 + frame.height();
    if (fullSize) {
        EXPECT_LE(qAbs(form->width() - 767), rounding) << Where().toStdString();
        EXPECT_LE(qAbs(form->height() - 602), rounding) << Where().toStdString();
    }
    Choose(QStringLiteral("Anna Schmidt"));
    CheckControls();
    // At full size every column shows whole: nothing to scroll sideways.
    if (fullSize) {
        EXPECT_EQ(Grid()->horizontalScrollBar()->maximum(), 0);
    }
    Screenshot(QStringLiteral("opened"));
}

TEST_F(GenderWindowFit, EverythingStaysInsideAtTheSmallestSize) {
    Open();
    form->resize(form->minimumSize());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == form->minimumSize(); }, 30000));
    EXPECT_TRUE(form->screen()->availableGeometry().size().boundedTo(form->minimumSize()) ==
                form->minimumSize())
        << "the smallest window fits the screen: " << Where().toStdString();
    CheckControls();
    Screenshot(QStringLiteral("smallest"));
}

} // namespace
} // namespace wfw
