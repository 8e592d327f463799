// SPDX-License-Identifier: GPL-3.0-or-later
// The first occurrence of a repeating event in a span of time: daily and longer rules
// through libical's iterator, shorter ones period by period here; every search ends
// within a fixed number of steps, whatever the rule.
#pragma once

#include "icalvcard/CalendarTime.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>
#include <vector>

namespace wfw {

// How far the searches of one reading may go (a calendar file, or all files of a store),
// counted in steps of the search, never in time: the same file gives the same reminder on
// every run and machine, however busy. A step counts by what it costs: one of libical's
// iterator far more than one of the search's own arithmetic.
//
// A real rule is decided within a few steps of the iterator, or a few dozen of the search's
// own. A search may take up to an ordinary rule's steps at any time; beyond them it draws
// on an allowance of its own for costly searches, up to a fixed bound. Once that allowance
// is used up, a search ends at the ordinary steps, so that rules which never or seldom
// match cannot take from the events after them what those need. Once all searches together
// have used the reading's allowance, which no real calendar comes near, no further search
// is made. An event whose search ended at a bound before it decided, or was not made, is
// left out and counted.
class RecurrenceBudget {
  public:
    // What a step costs, in units of about 40 ns: one of the search's own arithmetic takes
    // 50 to 80 ns, one of libical's iterator 1 to 5 µs.
    static constexpr int kOwnStep = 2;
    static constexpr int kIteratorStep = 64;
    // What any search may take: 64 steps of the iterator.
    static constexpr int kOrdinarySteps = 64 * kIteratorStep;
    // What one search may take at most, while the allowance for costly ones lasts: about
    // 10 ms.
    static constexpr int kMostSteps = 200'000;
    // Fifty searches to their bound, half a second at most; and all searches together,
    // two seconds at most. A real calendar of 50,000 weekly events, each with days of the
    // week and each falling due in the span, needs a quarter of it.
    static constexpr qint64 kCostlyAllowance = 50 * qint64(kMostSteps);
    static constexpr qint64 kAllowance = 50'000'000;

    RecurrenceBudget() = default;
    // Smaller allowances: all searches' steps together, and the steps that searches may
    // take beyond an ordinary rule's.
    explicit RecurrenceBudget(qint64 allowance, qint64 costlyAllowance = kCostlyAllowance)
        : allowance_(allowance), costlyAllowance_(costlyAllowance) {}

    class Search {
      public:
        explicit Search(RecurrenceBudget &budget);
        ~Search();
        Search(const Search &) = delete;
        Search &operator=(const Search &) = delete;
        // Counts a step of that cost; false once the search has reached its bound and
        // must end.
        bool Step(int cost = kOwnStep);
        // The search reached its bound: it ended before it could decide.
        bool CutShort() const { return cutShort_; }

      private:
        RecurrenceBudget &budget_;
        qint64 bound_;
        qint64 steps_ = 0;
        bool cutShort_ = false;
    };

    // The reading's allowance is used up: no further search.
    bool Spent() const { return spent_ >= allowance_; }
    // All steps taken so far.
    qint64 StepsSpent() const { return spent_; }
    // How many events were left out: a search for them ended at a bound or was not made.
    int Skipped() const { return skipped_; }
    void NoteSkipped() { ++skipped_; }

  private:
    qint64 allowance_ = kAllowance;
    qint64 costlyAllowance_ = kCostlyAllowance;
    qint64 spent_ = 0;
    qint64 costlySpent_ = 0; // the steps of searches beyond the ordinary ones
    int skipped_ = 0;
};

// What makes the occurrences of a repeating event: its start (always an occurrence), its
// rules (RRULE values), its extra dates (RDATE) and the starts it leaves out (EXDATE, and
// the occurrences that other events of the series replace, RECURRENCE-ID).
struct Repetition {
    CalendarTime start;
    std::vector<QByteArray> rules;
    std::vector<CalendarTime> dates;
    std::vector<CalendarTime> exceptions;
};

// The first start, in local time, of the event from from on and before before; nothing
// when it has none there. A rule libical does not accept adds no occurrence. When that
// leaves nothing and a rule's search reached its bound, or was not made since the budget
// is spent, the budget counts the event as skipped.
std::optional<QDateTime> FirstOccurrence(const Repetition &repetition, const QDateTime &from,
                                         const QDateTime &before, const CalendarZones &zones,
                                         RecurrenceBudget &budget);

// The frequency a rule names, in capitals ("YEARLY"); empty when it names none.
QByteArray RuleFrequency(QByteArrayView rule);

} // namespace wfw
