// SPDX-License-Identifier: GPL-3.0-or-later
// The first occurrence of a repeating event in a span of time: daily and longer rules
// through libical's iterator, shorter ones period by period here; every search ends
// within a fixed number of steps, whatever the rule.
//
// One call of libical's iterator loops inside until it finds an occurrence or passes the
// year 2582, checking the rule's limiting parts (BYMONTH for a monthly rule; BYMONTH,
// BYMONTHDAY and BYDAY for a daily one; all of them below a day) on every period: a rule
// whose limits never or seldom match spins there for seconds, below a day for hours. So
// those limits are taken out of the rule libical sees and checked here, one step each;
// what is left makes libical find its next occurrence within a period or two. Rules below
// a day are worked out here: their periods are plain arithmetic, and a day, hour or minute
// the limits exclude is passed over at once. Without a binding COUNT, libical starts
// shortly before the span (the rule moved on by whole intervals, which changes none of
// its occurrences from there on), since with its own set_start it walks from the first
// start on for some rules and errs for others.
//
// Here are the search of one event and what a rule names; the rule's limits and the starts
// left out are in RecurrenceLimits, one rule's search in RecurrenceSearch (rules below a
// day: RecurrenceBelowADay.cpp), the step allowances in RecurrenceBudget.cpp.
#include "icalvcard/CalendarRecurrence.h"

#include "icalvcard/IcalLibrary.h"
#include "icalvcard/RecurrenceLimits.h"
#include "icalvcard/RecurrenceSearch.h"

namespace wfw {

std::optional<QDateTime> FirstOccurrence(const Repetition &repetition, const QDateTime &from,
                                         const QDateTime &before, const CalendarZones &zones,
                                         RecurrenceBudget &budget) {
    const recurrence_detail::Exclusions exclusions(repetition.exceptions, zones,
                                                   repetition.start.dateOnly);
    std::optional<QDateTime> best;
    const auto consider = [&](const CalendarTime &time) {
        const QDateTime local = zones.ToLocal(time);
        if (local >= from && local < before && (!best || local < *best) &&
            !exclusions.Contains(time.Wall(), local))
            best = local;
    };
    consider(repetition.start);
    for (const CalendarTime &date : repetition.dates)
        consider(date);
    bool undecided = false; // a rule's search was not made or ended at its bound
    for (const QByteArray &text : repetition.rules) {
        if (budget.Spent()) {
            undecided = true;
            break;
        }
        const icalrecurrencetype recurrence = Ical().recurrencetype_from_string(text.constData());
        RecurrenceBudget::Search search(budget);
        recurrence_detail::RuleSearch rule(repetition.start, from, best ? *best : before, zones,
                                           exclusions, search);
        const std::optional<QDateTime> found = rule.Run(recurrence);
        if (found)
            best = found;
        undecided = undecided || search.CutShort();
    }
    // An occurrence another part of the event gave still reminds; without one the event is
    // left out, not known to have none.
    if (undecided && !best)
        budget.NoteSkipped();
    return best;
}

QByteArray RuleFrequency(QByteArrayView rule) {
    for (QByteArrayView rest = rule; !rest.isEmpty();) {
        const qsizetype semicolon = rest.indexOf(';');
        const QByteArrayView part = TrimmedValue(semicolon < 0 ? rest : rest.first(semicolon));
        rest = semicolon < 0 ? QByteArrayView() : rest.sliced(semicolon + 1);
        if (part.size() > 5 && qstrnicmp(part.data(), 5, "FREQ=", 5) == 0) {
            const QByteArray frequency = part.sliced(5).toByteArray().toUpper();
            return Ical().recur_string_to_freq(frequency.constData()) == ICAL_NO_RECURRENCE
                       ? QByteArray()
                       : frequency;
        }
    }
    return {};
}

} // namespace wfw
