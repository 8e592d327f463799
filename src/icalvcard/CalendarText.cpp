// The text of a calendar file (iCalendar): decoded, unfolded and split into its events and
// time zones, tolerant of every damage a file may carry.
#include "icalvcard/CalendarText.h"

#include "common/TextCodec.h"
#include "common/TextFile.h"
#include "common/TextHelpers.h"

#include <cstring>

namespace wfw {
namespace {

// Deeper than any calendar program nests (calendar, event, alarm): what lies below is
// skipped, so that a hostile file cannot make the reading grow without bound.
constexpr int kMaxDepth = 64;
// A time zone definition is a few dozen lines; a longer one is not read.
constexpr qsizetype kMaxZoneText = 64 * 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Whether text begins with name (given in capitals), in any case.
bool BeginsWithName(QByteArrayView text, QByteArrayView name) {
    if (text.size() < name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (UpperAscii(text[i]) != name[i])
            return false;
    return true;
}

bool SameName(QByteArrayView text, QByteArrayView name) {
    return text.size() == name.size() && BeginsWithName(text, name);
}

// The text after "BEGIN:" or "END:" when the line is such a line.
bool CutPrefix(QByteArrayView line, QByteArrayView prefix, QByteArrayView &rest) {
    if (!BeginsWithName(line, prefix))
        return false;
    rest = TrimmedValue(line.sliced(prefix.size()));
    return true;
}

// Calls fn with every line of the text, folded ones joined (kept in joined), without
// their line breaks: CR LF, CR or LF.
template <typename Fn>
void ForEachUnfoldedLine(QByteArrayView text, std::deque<QByteArray> &joined, Fn &&fn) {
    const char *data = text.data();
    const qsizetype size = text.size();
    // The end of the line from i on, and where the next one begins.
    const auto lineAt = [&](qsizetype i, qsizetype &next) {
        const char *lf = static_cast<const char *>(std::memchr(data + i, '\n', size_t(size - i)));
        qsizetype end = lf ? lf - data : size;
        if (const void *cr = std::memchr(data + i, '\r', size_t(end - i)))
            end = static_cast<const char *>(cr) - data;
        next = end + 1;
        if (next < size && data[end] == '\r' && data[next] == '\n')
            ++next;
        return end;
    };
    qsizetype i = 0;
    while (i < size) {
        qsizetype next = 0;
        const qsizetype end = lineAt(i, next);
        if (next >= size || !IsBlank(data[next])) {
            fn(QByteArrayView(data + i, end - i));
            i = next;
            continue;
        }
        QByteArray line(data + i, end - i);
        while (next < size && IsBlank(data[next])) {
            qsizetype after = 0;
            const qsizetype continuationEnd = lineAt(next, after);
            line.append(data + next + 1, continuationEnd - next - 1); // without its first blank
            next = after;
        }
        joined.push_back(std::move(line));
        fn(QByteArrayView(joined.back()));
        i = next;
    }
}

// The text as UTF-8: a UTF-16 file is converted; one that is no valid UTF-8 as a whole is
// unfolded first, byte by byte, so that a UTF-8 character split by the folding is whole
// again, and then read as UTF-8 where it is well-formed and as Windows-1252 elsewhere.
QByteArrayView Utf8Text(const QByteArray &bytes, CalendarText &calendar) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        calendar.text = DecodeTextFile(bytes).Text().toUtf8();
    else
        calendar.text = bytes;
    QByteArrayView text(calendar.text);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    if (IsValidUtf8(calendar.text))
        return text;
    QByteArray unfolded;
    unfolded.reserve(text.size());
    ForEachUnfoldedLine(text, calendar.joined, [&](QByteArrayView line) {
        unfolded.append(line);
        unfolded.append('\n');
    });
    calendar.joined.clear();
    calendar.text = DecodeUtf8Lenient(unfolded).toUtf8();
    return calendar.text;
}

// Whether a change rule of a time zone is one libical follows in bounded time: yearly,
// with the parts real zones use.
bool IsYearlyChangeRule(QByteArrayView rule) {
    bool yearly = false;
    for (QByteArrayView rest = TrimmedValue(rule); !rest.isEmpty();) {
        const qsizetype semicolon = rest.indexOf(';');
        const QByteArrayView part = semicolon < 0 ? rest : rest.first(semicolon);
        rest = semicolon < 0 ? QByteArrayView() : rest.sliced(semicolon + 1);
        const qsizetype equals = part.indexOf('=');
        const QByteArrayView key = TrimmedValue(equals < 0 ? part : part.first(equals));
        const QByteArrayView value =
            equals < 0 ? QByteArrayView() : TrimmedValue(part.sliced(equals + 1));
        if (SameName(key, "FREQ"))
            yearly = SameName(value, "YEARLY");
        else if (!SameName(key, "INTERVAL") && !SameName(key, "COUNT") && !SameName(key, "UNTIL") &&
                 !SameName(key, "BYMONTH") && !SameName(key, "BYDAY") &&
                 !SameName(key, "BYMONTHDAY") && !SameName(key, "WKST"))
            return false;
    }
    return yearly;
}

class Scanner {
  public:
    explicit Scanner(CalendarText &calendar) : calendar_(calendar) {}

    void Line(QByteArrayView line) {
        QByteArrayView name;
        if (CutPrefix(line, "BEGIN:", name))
            Begin(name, line);
        else if (CutPrefix(line, "END:", name))
            End(name, line);
        else if (skipped_ == 0)
            Property(line);
    }

  private:
    enum class Kind { Calendar, Event, Zone, Other };
    struct Frame {
        QByteArrayView name;
        Kind kind;
    };

    bool TopLevel() const { return frames_.empty() || frames_.back().kind == Kind::Calendar; }

    void Begin(QByteArrayView name, QByteArrayView line) {
        if (frames_.size() >= kMaxDepth || skipped_ > 0) {
            ++skipped_;
            return;
        }
        Kind kind = Kind::Other;
        if (TopLevel()) {
            if (SameName(name, "VCALENDAR"))
                kind = Kind::Calendar;
            else if (SameName(name, "VEVENT"))
                kind = Kind::Event;
            else if (SameName(name, "VTIMEZONE"))
                kind = Kind::Zone;
        }
        if (kind == Kind::Event) {
            event_ = CalendarEventText();
        } else if (kind == Kind::Zone) {
            zone_ = CalendarZoneText();
            zoneUsable_ = true;
            zoneAt_ = qsizetype(frames_.size());
        } else if (InZone() && frames_.back().kind != Kind::Zone) {
            zoneUsable_ = false; // observances lie directly in the zone, nothing deeper
        }
        frames_.push_back({name, kind});
        AppendToZone(line);
    }

    void End(QByteArrayView name, QByteArrayView line) {
        if (skipped_ > 0) {
            --skipped_;
            return;
        }
        qsizetype match = qsizetype(frames_.size()) - 1;
        while (match >= 0 && (frames_[size_t(match)].name.size() != name.size() ||
                              qstrnicmp(frames_[size_t(match)].name.data(), name.size(),
                                        name.data(), name.size()) != 0))
            --match;
        if (match < 0)
            return; // an END without its BEGIN
        if (match >= zoneAt_)
            AppendToZone(line);
        // Components left open inside the one that ends are unfinished: dropped.
        frames_.resize(size_t(match + 1));
        if (zoneAt_ > match)
            zoneAt_ = -1;
        const Kind kind = frames_.back().kind;
        frames_.pop_back();
        if (kind == Kind::Event) {
            calendar_.events.push_back(std::move(event_));
        } else if (kind == Kind::Zone) {
            if (!zoneUsable_ || zone_.text.size() > kMaxZoneText)
                zone_.text.clear();
            calendar_.zones.push_back(std::move(zone_));
            zone_ = CalendarZoneText();
            zoneAt_ = -1;
        }
    }

    bool InZone() const { return zoneAt_ >= 0; }

    void AppendToZone(QByteArrayView line) {
        if (InZone() && zoneUsable_ && zone_.text.size() <= kMaxZoneText) {
            zone_.text.append(line);
            zone_.text.append("\r\n");
        }
    }

    void Property(QByteArrayView line) {
        if (frames_.empty())
            return;
        const Kind kind = frames_.back().kind;
        if (kind != Kind::Event && !InZone())
            return;
        qsizetype nameEnd = 0;
        while (nameEnd < line.size() && line[nameEnd] != ';' && line[nameEnd] != ':')
            ++nameEnd;
        if (nameEnd == line.size())
            return; // no value: no property
        const QByteArrayView name = line.first(nameEnd);
        qsizetype colon = nameEnd;
        bool quoted = false;
        while (colon < line.size() && (quoted || line[colon] != ':')) {
            if (line[colon] == '"')
                quoted = !quoted;
            ++colon;
        }
        if (colon == line.size())
            return;
        const CalendarProperty property{line.sliced(nameEnd, colon - nameEnd),
                                        line.sliced(colon + 1)};
        if (kind == Kind::Event) {
            NoteEventProperty(name, property);
            return;
        }
        AppendToZone(line);
        if (kind == Kind::Zone && SameName(name, "TZID"))
            zone_.tzid = TrimmedValue(property.value).toByteArray();
        else if (SameName(name, "RRULE") && !IsYearlyChangeRule(property.value))
            zoneUsable_ = false;
    }

    void NoteEventProperty(QByteArrayView name, const CalendarProperty &property) {
        switch (name.size()) {
        case 3:
            if (SameName(name, "UID"))
                event_.uid = property;
            break;
        case 5:
            if (SameName(name, "DTEND"))
                event_.end = property;
            else if (SameName(name, "RRULE"))
                event_.rules.append(property);
            else if (SameName(name, "RDATE"))
                event_.dates.append(property);
            break;
        case 6:
            if (SameName(name, "STATUS"))
                event_.status = property;
            else if (SameName(name, "EXDATE"))
                event_.exceptions.append(property);
            break;
        case 7:
            if (SameName(name, "SUMMARY"))
                event_.summary = property;
            else if (SameName(name, "DTSTART"))
                event_.start = property;
            break;
        case 8:
            if (SameName(name, "LOCATION"))
                event_.location = property;
            else if (SameName(name, "DURATION"))
                event_.duration = property;
            break;
        case 13:
            if (SameName(name, "RECURRENCE-ID"))
                event_.recurrenceId = property;
            break;
        default:
            break;
        }
    }

    CalendarText &calendar_;
    std::vector<Frame> frames_;
    int skipped_ = 0; // components opened below the deepest level read
    CalendarEventText event_;
    CalendarZoneText zone_;
    bool zoneUsable_ = true;
    qsizetype zoneAt_ = -1; // the frame of the time zone being read
};

} // namespace

CalendarText ReadCalendarText(const QByteArray &bytes) {
    CalendarText calendar;
    const QByteArrayView text = Utf8Text(bytes, calendar);
    Scanner scanner(calendar);
    ForEachUnfoldedLine(text, calendar.joined, [&](QByteArrayView line) { scanner.Line(line); });
    return calendar;
}

QByteArray CalendarParameter(QByteArrayView parameters, QByteArrayView name) {
    qsizetype i = 0;
    const qsizetype size = parameters.size();
    while (i < size) {
        // One parameter runs up to the next ";" outside double quotes.
        const qsizetype begin = i;
        bool quoted = false;
        while (i < size && (quoted || parameters[i] != ';')) {
            if (parameters[i] == '"')
                quoted = !quoted;
            ++i;
        }
        const QByteArrayView part = parameters.sliced(begin, i - begin);
        ++i;
        const qsizetype equals = part.indexOf('=');
        if (equals < 0 || !SameName(TrimmedValue(part.first(equals)), name))
            continue;
        QByteArrayView value = TrimmedValue(part.sliced(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.sliced(1, value.size() - 2);
        return value.toByteArray();
    }
    return {};
}

QByteArrayView TrimmedValue(QByteArrayView text) {
    while (!text.isEmpty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.chop(1);
    while (!text.isEmpty() && static_cast<unsigned char>(text.front()) <= ' ')
        text = text.sliced(1);
    return text;
}

QString CalendarTextValue(QByteArrayView value) {
    const QString text = QString::fromUtf8(value);
    return value.contains('\\') ? UnescapeText(text, u" ") : text;
}

} // namespace wfw
