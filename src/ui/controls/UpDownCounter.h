// SPDX-License-Identifier: GPL-3.0-or-later
// An up-down counter with its own edit field; its changing event sees the new value first.
#pragma once

#include <QSpinBox>
#include <functional>

namespace wfw {

// A spin box of whole numbers: the arrows, Up/Down and Page keys and the mouse wheel step
// through the changing event, which receives the new value and may forbid the step; only
// digits in range can be typed. Its edit field is named editName, so that it can be found
// like the counter's buddy edit box.
class UpDownCounter : public QSpinBox {
    Q_OBJECT
  public:
    UpDownCounter(int min, int max, int position, const QString &editName,
                  QWidget *parent = nullptr);

    // The name a screen reader announces, for the counter and its edit field.
    void SetAccessibleName(const QString &name);

    int Position() const { return value(); }
    // Sets the position (kept in range); no changing event.
    void SetPosition(int position) { setValue(position); }

    // One step up (+1) or down (-1), as the arrows do: the changing event receives the new
    // value and may forbid the step; an allowed step then lands on that value.
    void Step(int direction) { stepBy(direction > 0 ? 1 : -1); }
    void stepBy(int steps) override;

    // The changing event: new value, and whether the change may happen (preset true).
    std::function<void(qint16 newValue, bool &allowChange)> OnChangingEx;
};

} // namespace wfw
