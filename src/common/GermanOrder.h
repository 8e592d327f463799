// SPDX-License-Identifier: GPL-3.0-or-later
// The order of German texts wherever the program sorts them (the reminder's appointments,
// the printable lists): Qt's collator for German, with case ignored.
#pragma once

#include <QCollator>
#include <QString>
#include <optional>

namespace wfw {

class GermanOrder {
  public:
    // Less than 0, 0 or more than 0, exactly as the collator compares a and b. Texts of
    // plain letters, digits, umlauts and ASCII signs are mostly told apart without it: opening
    // the collator costs the login reminder about a millisecond.
    int Compare(const QString &a, const QString &b);

  private:
    std::optional<QCollator> collator_;
};

// The collator's answer where it is decided by the first sign in which the two differ (or by
// one being the start of the other); nothing where the collator has to decide.
std::optional<int> PlainTextOrder(QStringView a, QStringView b);

} // namespace wfw
