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

// How far the searches of one calendar file may go. Each search ends after a fixed number
// of steps or a fixed time; once the searches of the file have taken their allowance
// together, each further one gets a short time, so that no file holds the reminder up.
class RecurrenceBudget {
  public:
    class Search {
      public:
        explicit Search(RecurrenceBudget &budget);
        ~Search();
        Search(const Search &) = delete;
        Search &operator=(const Search &) = delete;
        // Counts one step; false once the search must end.
        bool Step();

      private:
        RecurrenceBudget &budget_;
        QElapsedTimer timer_;
        qint64 limitNs_;
        int steps_ = 0;
    };

  private:
    qint64 spentNs_ = 0;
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
// accept adds no occurrence.
std::optional<QDateTime> FirstOccurrence(const Repetition &repetition, const QDateTime &from,
                                         const QDateTime &before, const CalendarZones &zones,
                                         RecurrenceBudget &budget);

// The frequency a rule names, in capitals ("YEARLY"); empty when it names none.
QByteArray RuleFrequency(QByteArrayView rule);

} // namespace wfw
