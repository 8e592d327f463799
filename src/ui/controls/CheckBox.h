// SPDX-License-Identifier: GPL-3.0-or-later
// A check box whose click event runs on every change of its tick, also from code.
#pragma once

#include <QCheckBox>

namespace wfw {

class CheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit CheckBox(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    // Changes the tick; the click event runs when the tick changes.
    void SetChecked(bool checked) { setChecked(checked); }

  signals:
    void Click();
};

} // namespace wfw
