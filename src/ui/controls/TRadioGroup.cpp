// A captioned group of radio buttons whose click event follows every change of the selection.
#include "ui/controls/TRadioGroup.h"

#include <QApplication>
#include <QRadioButton>

namespace wfw {

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, int columns,
                         QWidget *parent)
    : QGroupBox(caption, parent), columns_(columns < 1 ? 1 : columns) {
    for (const QString &item : items)
        AddItem(item);
    connect(qApp, &QApplication::focusChanged, this, &TRadioGroup::FocusChanged);
}

QString TRadioGroup::Item(int index) const {
    const QRadioButton *button = buttons_.value(index);
    return button ? button->text() : QString();
}

void TRadioGroup::AddItem(const QString &caption) {
    auto *button = new QRadioButton(caption, this);
    // Each button is its own exclusive group of one: the group itself keeps the selection,
    // so that "nothing selected" is possible and code changes behave like clicks.
    button->setAutoExclusive(false);
    const int index = static_cast<int>(buttons_.size());
    buttons_.append(button);
    connect(button, &QRadioButton::clicked, this, [this, index, button] {
        if (itemIndex_ == index)
            button->setChecked(true); // a click on the selected item keeps it selected
        else
            Select(index, true);
    });
    button->show();
    LayoutButtons();
}

void TRadioGroup::SetItemIndex(int index) {
    Select(index, true);
}

void TRadioGroup::SetItemIndexQuietly(int index) {
    Select(index, false);
}

void TRadioGroup::Select(int index, bool runClick) {
    if (index < -1 || index >= Count())
        index = -1;
    if (index == itemIndex_) {
        if (index >= 0)
            buttons_.at(index)->setChecked(true);
        return;
    }
    itemIndex_ = index;
    for (int i = 0; i < Count(); ++i)
        buttons_.at(i)->setChecked(i == index);
    if (runClick)
        emit Click();
}

void TRadioGroup::resizeEvent(QResizeEvent *event) {
    QGroupBox::resizeEvent(event);
    LayoutButtons();
}

void TRadioGroup::LayoutButtons() {
    // The items share the area below the caption evenly, row by row.
    const int count = Count();
    if (count == 0)
        return;
    const int rows = (count + columns_ - 1) / columns_;
    const int top = 14;
    const int left = 8;
    const int areaWidth = width() - 2 * left;
    const int areaHeight = height() - top - 2;
    const int columnWidth = areaWidth / columns_;
    const int rowHeight = qMax(1, areaHeight / rows);
    for (int i = 0; i < count; ++i) {
        const int row = i / columns_;
        const int column = i % columns_;
        const int buttonHeight = qMin(rowHeight, 17);
        buttons_.at(i)->setGeometry(left + column * columnWidth,
                                    top + row * rowHeight + (rowHeight - buttonHeight) / 2,
                                    columnWidth, buttonHeight);
    }
}

void TRadioGroup::FocusChanged(QWidget *old, QWidget *now) {
    if (!old || !now || !isAncestorOf(old) || isAncestorOf(now))
        return;
    // Only a move to another control of the same window counts, not a dialog opening.
    if (now->window() != window())
        return;
    emit Exit();
}

} // namespace wfw
