// A check box whose click event runs on every change of its tick, also from code.
#include "ui/controls/TCheckBox.h"

namespace wfw {

TCheckBox::TCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent) {
    connect(this, &QCheckBox::toggled, this, &TCheckBox::Click);
}

} // namespace wfw
