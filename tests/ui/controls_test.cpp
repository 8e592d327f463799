// The controls whose events follow every change, also from code.
#include "form1_fixture.h"

#include <QLineEdit>
#include <QRadioButton>

namespace wfw {
namespace {

TEST(TRadioGroup, ClickFollowsEveryChangeOfTheSelection) {
    TestApplication();
    TRadioGroup group(QStringLiteral("Daten"),
                      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QList<int> seen;
    QObject::connect(&group, &TRadioGroup::Click, [&] { seen << group.ItemIndex(); });
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(1);
    group.SetItemIndex(1);    // the same item again: nothing
    group.Button(2)->click(); // by the user
    group.Button(2)->click(); // clicking the selected item keeps it
    group.SetItemIndexQuietly(0);
    group.SetItemIndex(-1);
    EXPECT_EQ(seen, (QList<int>{1, 2, -1}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(group.Button(i)->isChecked()) << i;
    group.AddItem(QStringLiteral("d"));
    group.SetItemIndex(3);
    EXPECT_TRUE(group.Button(3)->isChecked());
    EXPECT_EQ(group.Item(3), QStringLiteral("d"));
}

TEST(TRadioGroup, ClickRunsNestedWhenTheHandlerSelectsAgain) {
    TestApplication();
    TRadioGroup group(QStringLiteral("Daten"), {QStringLiteral("a"), QStringLiteral("b")});
    group.SetItemIndexQuietly(0);
    QList<int> seen;
    QObject::connect(&group, &TRadioGroup::Click, [&] {
        seen << group.ItemIndex();
        if (group.ItemIndex() == 1)
            group.SetItemIndex(0); // declined: back to the first item
    });
    group.Button(1)->click();
    EXPECT_EQ(seen, (QList<int>{1, 0}));
    EXPECT_TRUE(group.Button(0)->isChecked());
    EXPECT_FALSE(group.Button(1)->isChecked());
}

TEST(TCheckBox, ClickFollowsTheTickAlsoFromCode) {
    TestApplication();
    TCheckBox box(QStringLiteral("x"));
    int clicks = 0;
    QObject::connect(&box, &TCheckBox::Click, [&] { ++clicks; });
    box.SetChecked(true);
    box.SetChecked(true);
    box.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked());
}

TEST(TUpDown, ChangingSeesTheNewValueAndMayForbidIt) {
    TestApplication();
    QLineEdit edit;
    TUpDown counter(&edit, 0, 9, 3);
    EXPECT_EQ(edit.text(), QStringLiteral("3"));
    QList<int> announced;
    bool allow = true;
    counter.OnChangingEx = [&](qint16 value, bool &allowChange) {
        announced << value;
        allowChange = allow;
    };
    counter.Step(+1);
    EXPECT_EQ(counter.Position(), 4);
    allow = false;
    counter.Step(-1);
    EXPECT_EQ(counter.Position(), 4);
    EXPECT_EQ(edit.text(), QStringLiteral("4"));
    allow = true;
    edit.setText(QStringLiteral("9"));
    emit edit.textEdited(edit.text()); // typed into the buddy
    counter.Step(+1);                  // at the top: no step, no event
    EXPECT_EQ(announced, (QList<int>{4, 3}));
    EXPECT_EQ(counter.Position(), 9);
}

} // namespace
} // namespace wfw
