// The configuration window.
#include "ui/MainWindow.h"

#include "platform/Dialogs.h"

namespace wfw {

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle);
}

} // namespace wfw
