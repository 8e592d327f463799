// SPDX-License-Identifier: GPL-3.0-or-later
// Controls keep their place when options or texts appear or disappear, so that the pointer
// never rests on another control than the one the user aimed at.
#include "main_window_fixture.h"

#include "ui/controls/RadioGroup.h"

#include <QSplitter>
#include <QTabWidget>

namespace wfw {
namespace {

// Measures where controls sit in the window, changes something that shows or hides other parts,
// and measures again. Place compares position and size, Corner the position alone, both in the
// coordinates of the form, so a shift of an enclosing panel counts as well. Events are processed
// before measuring after a change, because Qt may put off layout work until then. The last test
// checks instead that the splitter can move and leaves the editor enough room.
class ControlPlacesTest : public MainWindowTest {
  protected:
    QRect Place(const char *name) {
        QWidget *control = Control(name);
        return QRect(control->mapTo(form.get(), QPoint(0, 0)), control->size());
    }
    // Where a button starts: a longer caption may widen the column, never move it.
    QPoint Corner(const char *name) { return Control(name)->mapTo(form.get(), QPoint(0, 0)); }
};

TEST_F(ControlPlacesTest, ListOptionsMoveNoButton) {
    Open();
    Control<QTabWidget>("pages")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const QRect create = Place("createListButton");
    const QRect tools = Place("printButton");
    // The steps build on each other: list kind 1 is tried while format 2 is still selected, and
    // the last two steps go back to item 0. Each result is compared with the first measurement, so
    // small shifts cannot add up unnoticed.
    for (const auto &[group, item] : {std::pair{"listFormatGroup", 1},
                                      {"listFormatGroup", 2},
                                      {"listKindGroup", 1},
                                      {"listFormatGroup", 0},
                                      {"listKindGroup", 0}}) {
        Select(group, item);
        QCoreApplication::processEvents();
        EXPECT_EQ(Place("createListButton"), create) << group << " " << item;
        EXPECT_EQ(Place("printButton"), tools) << group << " " << item;
    }
}

TEST_F(ControlPlacesTest, AutostartEntryMovesNoButton) {
    Open();
    const QList<const char *> buttons = {"autostartButton", "desktopIconButton",
                                         "newBirthdayFileButton", "genderButton", "quitButton"};
    // Runs parallel to buttons: before[i] belongs to buttons[i], and both loops below compare
    // against it.
    QList<QPoint> before;
    for (const char *name : buttons)
        before << Corner(name);
    Click("autostartButton");
    QCoreApplication::processEvents();
    // Without the label on screen nothing would have appeared, and unmoved buttons would prove
    // nothing.
    ASSERT_TRUE(Shown("autostartSettingsLabel"));
    for (qsizetype i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(Corner(buttons[i]), before[i]) << buttons[i] << " after the entry was made";
    Click("deleteAutostartButton");
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(Corner(buttons[i]), before[i]) << buttons[i] << " after it was deleted";
}

TEST_F(ControlPlacesTest, SplitterMovesBothWaysAndKeepsTheEditorUsable) {
    Open();
    form->resize(form->minimumSize());
    QCoreApplication::processEvents();
    auto *splitter = Control<QSplitter>("splitter");
    // Room in average characters, rounded down: a panel of 100 pixels with 8 pixels per character
    // gives 12, which just passes.
    const int editorChars =
        Control("viewPanel")->width() / Control("dataEditor")->fontMetrics().averageCharWidth();
    EXPECT_GE(editorChars, 12);
    form->resize(1000, 600);
    QCoreApplication::processEvents();
    const QList<int> sizes = splitter->sizes();
    // What one side loses the other gains, so the total stays the same and the splitter has no
    // reason to redistribute. Both moves start from the saved sizes: 600 and 400 would become 500
    // and 500, then 700 and 300.
    splitter->setSizes({sizes[0] - 100, sizes[1] + 100});
    EXPECT_EQ(splitter->sizes()[0], sizes[0] - 100);
    splitter->setSizes({sizes[0] + 100, sizes[1] - 100});
    EXPECT_EQ(splitter->sizes()[0], sizes[0] + 100);
    // Handle 1 lies between the two panes; Qt keeps handle 0 hidden.
    EXPECT_TRUE(splitter->handle(1)->isEnabled());
    EXPECT_GT(splitter->handleWidth(), 0);
}

} // namespace
} // namespace wfw
