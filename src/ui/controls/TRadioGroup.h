// A captioned group of radio buttons whose click event follows every change of the selection.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

namespace wfw {

// Click is emitted whenever the selected item changes, by the user or from code; setting
// the selected item again emits nothing. Exit is emitted when the input focus leaves the
// group for another control of the same window.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit TRadioGroup(const QString &caption, const QStringList &items, int columns = 1,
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

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void Select(int index, bool runClick);
    void LayoutButtons();
    void FocusChanged(QWidget *old, QWidget *now);

    QList<QRadioButton *> buttons_;
    int columns_;
    int itemIndex_ = -1;
    bool quiet_ = false;
};

} // namespace wfw
