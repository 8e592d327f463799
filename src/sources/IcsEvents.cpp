// The events of an iCalendar text, reduced to the few properties the reminder reads.
#include "sources/IcsEvents.h"

#include "common/TextHelpers.h"

namespace wfw {
namespace {

const QString kColon = QStringLiteral(":");

// A folded line goes on in the next line, which begins with a blank or a tab.
bool IsContinuation(const QString &line) {
    return !line.isEmpty() && (line.at(0) == QLatin1Char(' ') || line.at(0) == QLatin1Char('\t'));
}

// The value of a property: the text after the last ":" (so "SUMMARY:Treffen: Projekt"
// reads "Projekt"), trimmed. Escapes such as "\," stay as they are.
QString PlainValue(const QString &line) { return TrimControl(TextAfterLast(kColon, line)); }

IcsProperty DateProperty(const QString &line, qsizetype nameLength) {
    const int colon = LastPos(kColon, line);
    if (colon == 0)
        return {line.mid(nameLength), QString()};
    return {line.mid(nameLength, colon - 1 - nameLength), TrimControl(line.mid(colon))};
}

void NoteProperty(const QString &line, IcsEvent &event) {
    if (line.startsWith(QLatin1String("SUMMARY")))
        event.summary = DecodeUtf8Text(PlainValue(line));
    else if (line.startsWith(QLatin1String("DTSTART")))
        event.start = DateProperty(line, 7);
    else if (line.startsWith(QLatin1String("DTEND")))
        event.end = DateProperty(line, 5);
    else if (line.startsWith(QLatin1String("LOCATION")))
        event.location = DecodeUtf8Text(PlainValue(line));
    else if (line.startsWith(QLatin1String("RRULE")))
        event.rrule = PlainValue(line);
}

} // namespace

void ScanIcsEvents(const QStringList &lines, const std::function<void(const IcsEvent &)> &onEvent) {
    const qsizetype count = lines.size();
    qsizetype i = 0;
    while (i < count) {
        if (!lines.at(i++).startsWith(QLatin1String("BEGIN:VEVENT")))
            continue;
        IcsEvent event;
        bool finished = false;
        while (i < count) {
            if (lines.at(i).startsWith(QLatin1String("END:VEVENT"))) {
                finished = true;
                ++i;
                break;
            }
            QString line = lines.at(i++);
            while (i < count && IsContinuation(lines.at(i)))
                line += QStringView(lines.at(i++)).mid(1);
            NoteProperty(line, event);
        }
        if (finished)
            onEvent(event);
    }
}

} // namespace wfw
