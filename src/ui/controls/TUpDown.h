// An up-down counter bound to an edit box; its changing event sees the new value first.
#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace wfw {

class TUpDown : public QWidget {
    Q_OBJECT
  public:
    TUpDown(QLineEdit *buddy, int min, int max, int position, QWidget *parent = nullptr);

    int Position() const { return position_; }
    // Sets the position (kept in range) and shows it in the edit box; no changing event.
    void SetPosition(int position);
    int Min() const { return min_; }
    int Max() const { return max_; }

    // One arrow step up (+1) or down (-1), as the arrows do: the changing event receives
    // the new value and may forbid the step; an allowed step then sets the position.
    void Step(int direction);

    // The changing event: new value, and whether the change may happen (preset true).
    std::function<void(qint16 newValue, bool &allowChange)> OnChangingEx;

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void TakeBuddyText();

    QLineEdit *buddy_;
    QToolButton *up_;
    QToolButton *down_;
    int min_;
    int max_;
    int position_;
};

} // namespace wfw
