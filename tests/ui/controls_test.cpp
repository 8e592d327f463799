// SPDX-License-Identifier: GPL-3.0-or-later
// The controls whose events follow every change, also from code.
#include "main_window_fixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QRadioButton>

namespace wfw {
namespace {

// Exercises the radio group, check box and counter on their own, without the main window. Handlers
// note the value they see while the event runs, and the notes are then compared with the expected
// sequence, which shows missing, doubled and badly timed events alike. The radio group and check
// box report changes from code as well as from the user. The counter asks its callback before a
// step and stays silent when the program sets the position.
TEST(RadioGroup, ClickFollowsEveryChangeOfTheSelection) {
    TestApplication();
    RadioGroup group(QStringLiteral("Daten"),
                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QList<int> seen;
    QObject::connect(&group, &RadioGroup::Click, [&] { seen << group.ItemIndex(); });
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(1);
    group.SetItemIndex(1);    // the same item again: nothing
    group.Button(2)->click(); // by the user
    group.Button(2)->click(); // clicking the selected item keeps it
    // Changes the selection without an event, so 0 is absent from the list below; the following
    // step to -1 is a real change and is reported.
    group.SetItemIndexQuietly(0);
    group.SetItemIndex(-1);
    EXPECT_EQ(seen, (QList<int>{1, 2, -1}));
    // Clearing the selection has to reach the buttons too, not just the index.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(group.Button(i)->isChecked()) << i;
    // The new item takes the next free index, 3 after the first three.
    group.AddItem(QStringLiteral("d"));
    group.SetItemIndex(3);
    EXPECT_TRUE(group.Button(3)->isChecked());
    EXPECT_EQ(group.Item(3), QStringLiteral("d"));
}

TEST(RadioGroup, ClickRunsNestedWhenTheHandlerSelectsAgain) {
    TestApplication();
    RadioGroup group(QStringLiteral("Daten"), {QStringLiteral("a"), QStringLiteral("b")});
    group.SetItemIndexQuietly(0);
    QList<int> seen;
    QObject::connect(&group, &RadioGroup::Click, [&] {
        seen << group.ItemIndex();
        // The condition also ends the nesting: the inner run sees 0 and selects nothing more.
        if (group.ItemIndex() == 1)
            group.SetItemIndex(0); // declined: back to the first item
    });
    group.Button(1)->click();
    // The inner event comes while the outer one is still running, and each sees the index valid at
    // its moment.
    EXPECT_EQ(seen, (QList<int>{1, 0}));
    EXPECT_TRUE(group.Button(0)->isChecked());
    EXPECT_FALSE(group.Button(1)->isChecked());
}

TEST(CheckBox, ClickFollowsTheTickAlsoFromCode) {
    TestApplication();
    CheckBox box(QStringLiteral("x"));
    int clicks = 0;
    QObject::connect(&box, &CheckBox::Click, [&] { ++clicks; });
    box.SetChecked(true);
    box.SetChecked(true);
    box.click();
    // Three actions but two changes: off to on counts, on to on does not, and the click from on to
    // off counts again.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked());
}

TEST(UpDownCounter, ChangingSeesTheNewValueAndMayForbidIt) {
    TestApplication();
    UpDownCounter counter(0, 9, 3, QStringLiteral("roundBirthdaysEdit"));
    auto *edit = counter.findChild<QLineEdit *>(QStringLiteral("roundBirthdaysEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    QList<int> announced;
    bool allow = true;
    // Called with the proposed value while the old one still holds; allowChange decides whether
    // the step takes place.
    counter.OnChangingEx = [&](qint16 value, bool &allowChange) {
        announced << value;
        allowChange = allow;
    };
    QTest::keyClick(&counter, Qt::Key_Up);
    EXPECT_EQ(counter.Position(), 4);
    allow = false;
    // Proposes 3 and is refused, so both position and text must stay at 4.
    QTest::keyClick(&counter, Qt::Key_Down);
    EXPECT_EQ(counter.Position(), 4);
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
    // Allowed again, so that the missing event at the top comes from the limit and not from a
    // refusal.
    allow = true;
    counter.SetPosition(9);                // from the program: no event
    QTest::keyClick(&counter, Qt::Key_Up); // at the top: no step, no event
    // The refused 3 is listed because the question comes before the decision; 9 and 10 are not.
    EXPECT_EQ(announced, (QList<int>{4, 3}));
    EXPECT_EQ(counter.Position(), 9);
}

TEST(UpDownCounter, TakesOnlyDigitsInRange) {
    TestApplication();
    UpDownCounter counter(0, 9, 3, QStringLiteral("roundBirthdaysEdit"));
    auto *edit = counter.findChild<QLineEdit *>(QStringLiteral("roundBirthdaysEdit"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClicks(edit, QStringLiteral("12"));
    // The letter is dropped, 1 replaces the selected text, and the 2 is refused because 12 lies
    // above 9.
    EXPECT_EQ(counter.Position(), 1) << edit->text().toStdString();
}

TEST(RadioGroup, EveryWayOfCheckingAnItemLeavesExactlyOneAndClicksOnce) {
    TestApplication();
    QWidget window;
    auto *group =
        new RadioGroup(QStringLiteral("Daten"),
                       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 1, &window);
    group->SetItemIndexQuietly(0);
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window; without it the hasFocus check below could fail for
    // reasons outside the group.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QList<int> seen;
    QObject::connect(group, &RadioGroup::Click, [&] { seen << group->ItemIndex(); });
    // Collects every checked button instead of asking for the index, so two checked at once or
    // none would show up.
    const auto checked = [&] {
        QList<int> items;
        for (int i = 0; i < group->Count(); ++i)
            if (group->Button(i)->isChecked())
                items << i;
        return items;
    };

    // What an accessibility tool's "Toggle" does: QAbstractButton::toggle().
    group->Button(2)->toggle();
    EXPECT_EQ(checked(), QList<int>{2});
    // Arrow keys move the selection, not only the focus.
    group->Button(2)->setFocus();
    // Up from item 2 selects item 1 and must add a single event, although focus and selection both
    // move.
    QTest::keyClick(group->Button(2), Qt::Key_Up);
    EXPECT_EQ(checked(), QList<int>{1});
    EXPECT_EQ(seen, (QList<int>{2, 1}));
    EXPECT_TRUE(group->Button(1)->hasFocus());
    // A click on the checked item keeps it.
    group->Button(1)->click();
    EXPECT_EQ(checked(), QList<int>{1});
    EXPECT_EQ(seen.size(), 2);
    // Screen readers hear radio buttons.
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(group->Button(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::RadioButton);
}

} // namespace
} // namespace wfw
