// SPDX-License-Identifier: GPL-3.0-or-later
// How far the recurrence searches may go, in steps: each one, and all of one reading.
#include "icalvcard/CalendarRecurrence.h"

#include <algorithm>

namespace wfw {

RecurrenceBudget::Search::Search(RecurrenceBudget &budget)
    : budget_(budget),
      bound_(kOrdinarySteps + std::clamp<qint64>(budget.costlyAllowance_ - budget.costlySpent_, 0,
                                                 kMostSteps - kOrdinarySteps)) {}

RecurrenceBudget::Search::~Search() {
    budget_.spent_ += steps_;
    budget_.costlySpent_ += std::max<qint64>(steps_ - kOrdinarySteps, 0);
}

bool RecurrenceBudget::Search::Step(int cost) {
    if (steps_ + cost > bound_) {
        cutShort_ = true;
        return false;
    }
    steps_ += cost;
    return true;
}

} // namespace wfw
