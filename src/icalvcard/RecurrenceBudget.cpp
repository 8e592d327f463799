// How long and how far the recurrence searches may go: each one, and all of one reading.
#include "icalvcard/CalendarRecurrence.h"

namespace wfw {
namespace {

// A real rule needs a few dozen steps and well under a millisecond; the time bounds leave
// room for slow machines and sanitizer builds.
constexpr int kMaxSteps = 20000;
constexpr qint64 kSearchNs = 50'000'000; // 50 ms for one search
// A search beyond these is no real rule's: such searches of one reading may take this long
// or this many steps (a hundred searches to their end) together, and all searches, real
// ones too, four times as long.
constexpr int kOrdinarySteps = 1000;
constexpr qint64 kOrdinarySearchNs = 2'000'000;
constexpr qint64 kHostileAllowanceNs = 500'000'000;
constexpr qint64 kHostileAllowanceSteps = 100 * qint64(kMaxSteps);
constexpr qint64 kAllowanceNs = 2'000'000'000;

} // namespace

RecurrenceBudget::Search::Search(RecurrenceBudget &budget) : budget_(budget) {
    timer_.start();
}

RecurrenceBudget::Search::~Search() {
    const qint64 ns = timer_.nsecsElapsed();
    budget_.spentNs_ += ns;
    budget_.spentSteps_ += steps_;
    if (steps_ > kOrdinarySteps || ns > kOrdinarySearchNs) {
        budget_.hostileNs_ += ns;
        budget_.hostileSteps_ += steps_;
    }
}

bool RecurrenceBudget::Search::Step() {
    if (++steps_ > kMaxSteps)
        return false;
    if (timer_.nsecsElapsed() > kSearchNs) {
        cutShortByTime_ = true;
        return false;
    }
    return true;
}

bool RecurrenceBudget::Search::CutShortEarly() const {
    return cutShortByTime_ && steps_ <= kOrdinarySteps;
}

bool RecurrenceBudget::Spent() const {
    return hostileNs_ >= kHostileAllowanceNs || hostileSteps_ >= kHostileAllowanceSteps ||
           spentNs_ >= kAllowanceNs || (stepAllowance_ > 0 && spentSteps_ >= stepAllowance_);
}

} // namespace wfw
