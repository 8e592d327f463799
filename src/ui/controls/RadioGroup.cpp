// SPDX-License-Identifier: GPL-3.0-or-later
// A captioned group of radio buttons whose click event follows every change of the selection.
#include "ui/controls/RadioGroup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace wfw {

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, int columns,
                       QWidget *parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this)),
      columns_(columns < 1 ? 1 : columns) {
    // One exclusive group: arrow keys move the selection, Tab stops once, and whatever
    // checks an item (a click, a key, an accessibility action) unchecks the others.
    group_->setExclusive(true);
    setAccessibleName(caption);
    connect(group_, &QButtonGroup::idToggled, this, &RadioGroup::Toggled);
    for (const QString &item : items)
        AddItem(item);
    connect(qApp, &QApplication::focusChanged, this, &RadioGroup::FocusChanged);
}

QString RadioGroup::Item(int index) const {
    const QRadioButton *button = buttons_.value(index);
    return button ? button->text() : QString();
}

void RadioGroup::AddItem(const QString &caption) {
    auto *button = new QRadioButton(caption, this);
    const int index = Count();
    buttons_.append(button);
    group_->addButton(button, index);
    grid_->addWidget(button, index / columns_, index % columns_);
}

void RadioGroup::SetItemIndex(int index) {
    Select(index, true);
}

void RadioGroup::SetItemIndexQuietly(int index) {
    Select(index, false);
}

void RadioGroup::Select(int index, bool runClick) {
    if (index < -1 || index >= Count())
        index = -1;
    if (index == itemIndex_)
        return;
    const bool wasQuiet = quiet_;
    quiet_ = !runClick;
    if (index >= 0) {
        buttons_.at(index)->setChecked(true); // Toggled records it and runs the click
    } else {
        // An exclusive group keeps its checked item: let it go for a moment.
        group_->setExclusive(false);
        for (QRadioButton *button : std::as_const(buttons_))
            button->setChecked(false);
        group_->setExclusive(true);
        itemIndex_ = -1;
        if (runClick)
            emit Click();
    }
    quiet_ = wasQuiet;
}

void RadioGroup::Toggled(int index, bool checked) {
    if (!checked || index == itemIndex_)
        return;
    itemIndex_ = index;
    if (!quiet_)
        emit Click();
}

void RadioGroup::FocusChanged(QWidget *old, QWidget *now) {
    if (!old || !now || !isAncestorOf(old) || isAncestorOf(now))
        return;
    // Only a move to another control of the same window counts, not a dialog opening.
    if (now->window() != window())
        return;
    emit Exit();
}

} // namespace wfw
