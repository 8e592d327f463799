// SPDX-License-Identifier: GPL-3.0-or-later
// A check box whose click event runs on every change of its tick, also from code.
#include "ui/controls/CheckBox.h"

namespace wfw {

CheckBox::CheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent) {
    connect(this, &QCheckBox::toggled, this, &CheckBox::Click);
}

} // namespace wfw
