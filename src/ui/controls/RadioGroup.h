// SPDX-License-Identifier: GPL-3.0-or-later
// A captioned group of radio buttons whose click event follows every change of the selection.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace wfw {

// Exactly one item is selected (or none, until the first choice), whatever changes it: the
// mouse, the arrow keys, an accessibility action or the program. Click is emitted once for
// every change of the selected item; selecting the selected item again emits nothing. Exit
// is emitted when the input focus leaves the group for another control of the same window.
// The items stand in the given number of columns, row by row.
class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit RadioGroup(const QString &caption, const QStringList &items, int columns = 1,
                        QWidget *parent = nullptr);

    int ItemIndex() const { return itemIndex_; }
    // Selects an item (-1: none) and runs the click event if the selection changes.
    void SetItemIndex(int index);
    // Selects an item without running the click event.
    void SetItemIndexQuietly(int index);

    int Count() const { return static_cast<int>(buttons_.size()); }
    QString Item(int index) const;
    void AddItem(const QString &caption);
    QRadioButton *Button(int index) const { return buttons_.value(index); }

  signals:
    void Click();
    void Exit();

  private:
    void Select(int index, bool runClick);
    void Toggled(int index, bool checked);
    void FocusChanged(QWidget *old, QWidget *now);

    QButtonGroup *group_;
    QGridLayout *grid_;
    QList<QRadioButton *> buttons_;
    int columns_;
    int itemIndex_ = -1;
    bool quiet_ = false;
};

} // namespace wfw
