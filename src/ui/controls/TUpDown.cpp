// An up-down counter bound to an edit box; its changing event sees the new value first.
#include "ui/controls/TUpDown.h"

#include <QLineEdit>
#include <QToolButton>

namespace wfw {

// Works without an edit box too: a null buddy only drops the display and the typed input. The
// position is stored as given and brought into range by the closing SetPosition.
TUpDown::TUpDown(QLineEdit *buddy, int min, int max, int position, QWidget *parent)
    : QWidget(parent), buddy_(buddy), up_(new QToolButton(this)), down_(new QToolButton(this)),
      min_(min), max_(max), position_(position) {
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // A held arrow repeats its click, and each repeat is a full Step that asks the changing event
    // again.
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    // textEdited reports typing only, so the setText in SetPosition does not come back here.
    if (buddy_)
        connect(buddy_, &QLineEdit::textEdited, this, &TUpDown::TakeBuddyText);
    SetPosition(position);
}

void TUpDown::SetPosition(int position) {
    position_ = qBound(min_, position, max_);
    if (buddy_)
        buddy_->setText(QString::number(position_));
}

void TUpDown::Step(int direction) {
    // Picks up text that code put into the edit box, which textEdited does not report.
    TakeBuddyText();
    const int newValue = position_ + (direction > 0 ? 1 : -1);
    if (newValue < min_ || newValue > max_)
        return;
    bool allow = true;
    if (OnChangingEx)
        OnChangingEx(static_cast<qint16>(newValue), allow);
    // The step lands on the value it announced, whatever the event did meanwhile.
    if (allow)
        SetPosition(newValue);
}

// Unreadable or out-of-range text leaves the position alone: with 0 to 99 and position 5, typing
// 150 keeps 5, and an allowed step up shows 6.
void TUpDown::TakeBuddyText() {
    if (!buddy_)
        return;
    bool ok = false;
    const int value = buddy_->text().trimmed().toInt(&ok);
    if (ok && value >= min_ && value <= max_)
        position_ = value;
}

void TUpDown::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: height 25 gives 12 and 13.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace wfw
