// The events of an iCalendar text, reduced to the few properties the reminder reads.
#include "sources/IcsEvents.h"

#include "common/TextHelpers.h"

namespace wfw {
namespace {

// Whether line begins with the ASCII text prefix, in exact case.
template <qsizetype N> bool BeginsWith(QStringView line, const char (&prefix)[N]) {
    if (line.size() < N - 1)
        return false;
    const QChar *data = line.data();
    for (qsizetype i = 0; i < N - 1; ++i) {
        if (data[i].unicode() != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

// A folded line goes on in the next line, which begins with a blank or a tab.
bool IsContinuation(QStringView line) {
    return !line.isEmpty() && (line.at(0) == QLatin1Char(' ') || line.at(0) == QLatin1Char('\t'));
}

// The value of a property: the text after the last ":" (so "SUMMARY:Treffen: Projekt"
// reads "Projekt"), trimmed.
QString PlainValue(QStringView line) {
    const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : TrimControlView(line.mid(colon + 1)).toString();
}

IcsProperty DateProperty(QStringView line, qsizetype nameLength) {
    const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return {line.mid(nameLength).toString(), QString()};
    return {line.mid(nameLength, colon - nameLength).toString(),
            TrimControlView(line.mid(colon + 1)).toString()};
}

void NoteProperty(QStringView line, IcsEvent &event) {
    if (BeginsWith(line, "SUMMARY"))
        event.summary = UnescapeText(DecodeUtf8Text(PlainValue(line)), u" ");
    else if (BeginsWith(line, "DTSTART"))
        event.start = DateProperty(line, 7);
    else if (BeginsWith(line, "DTEND"))
        event.end = DateProperty(line, 5);
    else if (BeginsWith(line, "LOCATION"))
        event.location = UnescapeText(DecodeUtf8Text(PlainValue(line)), u" ");
    else if (BeginsWith(line, "RRULE"))
        event.rrule = PlainValue(line);
}

} // namespace

void ScanIcsEvents(const QList<QStringView> &lines,
                   const std::function<void(const IcsEvent &)> &onEvent) {
    const qsizetype count = lines.size();
    QString joined; // a folded line, joined
    qsizetype i = 0;
    while (i < count) {
        if (!BeginsWith(lines.at(i++), "BEGIN:VEVENT"))
            continue;
        IcsEvent event;
        bool finished = false;
        while (i < count) {
            QStringView line = lines.at(i++);
            if (BeginsWith(line, "END:VEVENT")) {
                finished = true;
                break;
            }
            if (i < count && IsContinuation(lines.at(i))) {
                joined = line.toString();
                while (i < count && IsContinuation(lines.at(i)))
                    joined += lines.at(i++).mid(1);
                line = joined;
            }
            NoteProperty(line, event);
        }
        if (finished)
            onEvent(event);
    }
}

} // namespace wfw
