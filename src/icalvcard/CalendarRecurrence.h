// The first occurrence of a repeating event in a span of time: daily and longer rules
// through libical's iterator, shorter ones period by period here; every search ends
// within a fixed number of steps and a fixed time, whatever the rule.
#pragma once

#include "icalvcard/CalendarTime.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <optional>
#include <vector>

namespace wfw {

// How far the searches of one reading may go (a calendar file, or all files of a store).
// Each search ends after a fixed number of steps or a fixed time; once the searches that
// took longer than any real rule's have used the reading's allowance together (or all
// searches a larger one), no further search is made: the events that would need one are
// counted as skipped, so that no file of thousands of hostile rules holds the reminder up
// for longer than about the allowance.
class RecurrenceBudget {
  public:
    RecurrenceBudget() = default;
    // An allowance in steps of all searches besides (the time allowances stay).
    explicit RecurrenceBudget(qint64 stepAllowance) : stepAllowance_(stepAllowance) {}

    class Search {
      public:
        explicit Search(RecurrenceBudget &budget);
        ~Search();
        Search(const Search &) = delete;
        Search &operator=(const Search &) = delete;
        // Counts one step; false once the search must end.
        bool Step();
        // The time ran out before the search had taken more steps than a real rule needs.
        bool CutShortEarly() const;

      private:
        RecurrenceBudget &budget_;
        QElapsedTimer timer_;
        int steps_ = 0;
        bool cutShortByTime_ = false;
    };

    // The allowance is used up: no further search.
    bool Spent() const;
    // How many events were left without a search since.
    int Skipped() const { return skipped_; }
    void NoteSkipped() { ++skipped_; }

  private:
    qint64 spentNs_ = 0;
    qint64 hostileNs_ = 0;
    qint64 hostileSteps_ = 0;
    qint64 spentSteps_ = 0;
    qint64 stepAllowance_ = 0; // 0: none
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
// when it has none there or the search reached its bound first. A rule libical does not
// accept adds no occurrence. Once the budget is spent, an event with rules is not searched:
// nothing, and the budget counts it as skipped.
std::optional<QDateTime> FirstOccurrence(const Repetition &repetition, const QDateTime &from,
                                         const QDateTime &before, const CalendarZones &zones,
                                         RecurrenceBudget &budget);

// The frequency a rule names, in capitals ("YEARLY"); empty when it names none.
QByteArray RuleFrequency(QByteArrayView rule);

} // namespace wfw
