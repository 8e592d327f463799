// SPDX-License-Identifier: GPL-3.0-or-later
// An up-down counter with its own edit field; its changing event sees the new value first.
#include "ui/controls/UpDownCounter.h"

#include <QLineEdit>

namespace wfw {

UpDownCounter::UpDownCounter(int min, int max, int position, const QString &editName,
                             QWidget *parent)
    : QSpinBox(parent) {
    setRange(min, max);
    setValue(position);
    lineEdit()->setObjectName(editName);
}

void UpDownCounter::SetAccessibleName(const QString &name) {
    // The edit field is what a screen reader lands on: it carries the name too.
    setAccessibleName(name);
    lineEdit()->setAccessibleName(name);
}

void UpDownCounter::stepBy(int steps) {
    const int newValue = value() + steps;
    if (steps == 0 || newValue < minimum() || newValue > maximum())
        return;
    bool allow = true;
    if (OnChangingEx)
        OnChangingEx(static_cast<qint16>(newValue), allow);
    // The step lands on the value it announced, whatever the event did meanwhile.
    if (allow)
        setValue(newValue);
}

} // namespace wfw
