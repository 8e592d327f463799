// The events of an iCalendar text, reduced to the few properties the reminder reads.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

namespace wfw {

// A date-time property: the parameters between its name and the last ":" (";TZID=…"),
// and the value after that colon, trimmed.
struct IcsProperty {
    QString parameters;
    QString value;
};

// The properties of one event; a later line of the same property, also one of a component
// nested in the event (an alarm), overwrites an earlier one.
struct IcsEvent {
    QString summary;
    IcsProperty start;
    IcsProperty end;
    QString location;
    QString rrule;
};

// Calls onEvent for every event of the lines, in file order. Folded lines are joined first;
// summary and location have the UTF-8 sequences in them decoded. An event that the file
// leaves unfinished is dropped.
void ScanIcsEvents(const QList<QStringView> &lines,
                   const std::function<void(const IcsEvent &)> &onEvent);

} // namespace wfw
