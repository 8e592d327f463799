// The configuration window.
#pragma once

#include <QWidget>

namespace wfw {

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget *parent = nullptr);
};

} // namespace wfw
