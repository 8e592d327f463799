// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a calendar file (iCalendar): decoded, unfolded and split into its events and
// time zones, tolerant of every damage a file may carry.
#include "icalvcard/CalendarText.h"

#include "common/FileSystem.h"
#include "common/TextCodec.h"
#include "common/TextFile.h"
#include "common/TextHelpers.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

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

// The file is read through a buffer of this size; it grows only for a longer line.
constexpr qsizetype kPiece = 256 * 1024;
// A line longer than this is no property the reminder reads (an attachment, or a hostile
// file): it is passed over, so that the reading's memory stays bounded.
constexpr qsizetype kMaxLine = 4 * 1024 * 1024;

// The lines of a calendar, folded ones joined, as UTF-8, read a piece at a time.
class UnfoldedLines {
  public:
    explicit UnfoldedLines(const CalendarBytesAt &bytesAt) : bytesAt_(bytesAt) {}

    // The next line without its line break (CR LF, CR or LF); valid until the next call.
    // Nothing at the end.
    std::optional<QByteArrayView> Next() {
        for (;;) {
            if (!Have(1))
                return std::nullopt;
            bool tooLong = false;
            qsizetype end = BreakFrom(0, tooLong);
            const qsizetype next = end + BreakLength(end);
            if (!Have(next + 1) || !IsBlank(*At(next))) {
                const QByteArrayView raw(At(0), end);
                begin_ += next;
                if (tooLong)
                    continue;
                return AsUtf8(raw);
            }
            // A folded line: its pieces are joined, without the first blank of each
            // continuation, consuming the buffer as they go.
            joined_.clear();
            const auto keep = [&](qsizetype from, qsizetype to) {
                if (!tooLong && joined_.size() + (to - from) > kMaxLine)
                    tooLong = true;
                if (tooLong)
                    joined_ = QByteArray();
                else
                    joined_.append(At(from), to - from);
            };
            keep(0, end);
            begin_ += next;
            while (Have(1) && IsBlank(*At(0))) {
                end = BreakFrom(1, tooLong);
                keep(1, end);
                begin_ += end + BreakLength(end);
            }
            if (!tooLong)
                return AsUtf8(joined_);
        }
    }

  private:
    const char *At(qsizetype i) const { return buffer_.constData() + begin_ + i; }

    // Whether n bytes from the line's start are in the buffer, reading on as needed.
    bool Have(qsizetype n) {
        while (end_ - begin_ < n)
            if (!More())
                return false;
        return true;
    }

    // Where the line break after from lies (or the end of the file), reading on as needed.
    // A line that grows longer than any the reader takes is passed over as it is read:
    // tooLong is set, and what was read of it is dropped from the buffer.
    qsizetype BreakFrom(qsizetype from, bool &tooLong) {
        qsizetype scanned = from;
        for (;;) {
            const char *data = At(0);
            const qsizetype size = end_ - begin_;
            const auto *lf = static_cast<const char *>(
                std::memchr(data + scanned, '\n', size_t(size - scanned)));
            const qsizetype stop = lf ? lf - data : size;
            if (const void *cr = std::memchr(data + scanned, '\r', size_t(stop - scanned)))
                return static_cast<const char *>(cr) - data;
            if (lf)
                return stop;
            scanned = size;
            if (size > kMaxLine) {
                tooLong = true;
                begin_ = end_;
                scanned = 0;
            }
            if (!More())
                return scanned;
        }
    }

    // The length of the line break at: 0 at the end of the file, 2 for CR LF, else 1.
    qsizetype BreakLength(qsizetype at) {
        if (!Have(at + 1))
            return 0;
        return *At(at) == '\r' && Have(at + 2) && *At(at + 1) == '\n' ? 2 : 1;
    }

    // Appends more of the file, as UTF-8, to the buffer; false at its end.
    bool More() {
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.constData() + begin_, size_t(end_ - begin_));
            end_ -= begin_;
            begin_ = 0;
        }
        const qsizetype before = end_;
        if (!started_)
            Start();
        while (end_ == before && !(sourceEnded_ && raw_.isEmpty())) {
            if (buffer_.size() - end_ < kPiece)
                buffer_.resize(end_ + kPiece);
            if (!raw_.isEmpty())
                DecodeRaw();
            else if (decoder_)
                ReadRaw();
            else
                end_ += Read(buffer_.data() + end_, kPiece);
        }
        return end_ > before;
    }

    qsizetype Read(char *into, qsizetype room) {
        const qsizetype got = bytesAt_(offset_, into, room);
        offset_ += got;
        sourceEnded_ = got == 0;
        return got;
    }

    // The file's first bytes: a UTF-16 (or UTF-32) file is decoded from here on, the mark
    // of a UTF-8 file is dropped.
    void Start() {
        started_ = true;
        buffer_.resize(kPiece);
        while (!sourceEnded_ && end_ < 4)
            end_ += Read(buffer_.data() + end_, kPiece - end_);
        const QByteArrayView start(buffer_.constData(), std::min<qsizetype>(end_, 4));
        if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
            const bool utf32 = start.startsWith(QByteArrayView("\xFF\xFE\0\0", 4));
            decoder_.emplace(start.startsWith("\xFE\xFF") ? QStringConverter::Utf16BE
                             : utf32                      ? QStringConverter::Utf32LE
                                                          : QStringConverter::Utf16LE);
            const qsizetype mark = utf32 ? 4 : 2;
            raw_ = QByteArray(buffer_.constData() + mark, end_ - mark);
            end_ = 0;
        } else if (start.startsWith("\xEF\xBB\xBF")) {
            begin_ = 3;
        }
    }

    void ReadRaw() {
        raw_.resize(kPiece);
        raw_.truncate(Read(raw_.data(), kPiece)); // a unit cut off at the end belongs to no line
    }

    void DecodeRaw() {
        const QByteArray utf8 = QString(decoder_->decode(raw_)).toUtf8();
        raw_.clear();
        if (buffer_.size() - end_ < utf8.size())
            buffer_.resize(end_ + utf8.size());
        std::memcpy(buffer_.data() + end_, utf8.constData(), size_t(utf8.size()));
        end_ += utf8.size();
    }

    // Well-formed UTF-8 as it is, any other byte as Windows-1252.
    QByteArrayView AsUtf8(QByteArrayView line) {
        if (IsValidUtf8(line))
            return line;
        decoded_ = DecodeUtf8Lenient(line.toByteArray()).toUtf8();
        return decoded_;
    }

    const CalendarBytesAt &bytesAt_;
    qint64 offset_ = 0; // of the next byte of the file to read
    bool started_ = false;
    bool sourceEnded_ = false;
    std::optional<QStringDecoder> decoder_; // a UTF-16 or UTF-32 file
    QByteArray raw_;                        // its bytes read, not yet decoded
    QByteArray buffer_;
    qsizetype begin_ = 0; // of the line being read
    qsizetype end_ = 0;   // of what the buffer holds
    QByteArray joined_;
    QByteArray decoded_;
};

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
    Scanner(const std::function<void(const CalendarEventText &)> &onEvent,
            const std::function<void(CalendarZoneText &&)> &onZone, bool allProperties)
        : onEvent_(onEvent), onZone_(onZone), allProperties_(allProperties) {}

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
        QByteArray name;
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
            eventLines_.clear();
        } else if (kind == Kind::Zone) {
            zone_ = CalendarZoneText();
            zoneUsable_ = true;
            zoneAt_ = qsizetype(frames_.size());
        } else if (InZone() && frames_.back().kind != Kind::Zone) {
            zoneUsable_ = false; // observances lie directly in the zone, nothing deeper
        }
        frames_.push_back({name.toByteArray(), kind});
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
            onEvent_(event_);
        } else if (kind == Kind::Zone) {
            if (!zoneUsable_ || zone_.text.size() > kMaxZoneText)
                zone_.text.clear();
            onZone_(std::move(zone_));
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
        if (kind == Kind::Event) {
            NoteEventProperty(name, line, nameEnd, colon);
            return;
        }
        const CalendarProperty property{line.sliced(nameEnd, colon - nameEnd),
                                        line.sliced(colon + 1)};
        AppendToZone(line);
        if (kind == Kind::Zone && SameName(name, "TZID"))
            zone_.tzid = TrimmedValue(property.value).toByteArray();
        else if (SameName(name, "RRULE") && !IsYearlyChangeRule(property.value))
            zoneUsable_ = false;
    }

    // The property's place in the event: where the reminder reads it; nothing when it does not.
    CalendarProperty *EventSlot(QByteArrayView name) {
        switch (name.size()) {
        case 3:
            return SameName(name, "UID") ? &event_.uid : nullptr;
        case 5:
            if (!allProperties_)
                return nullptr;
            if (SameName(name, "DTEND"))
                return &event_.end;
            if (SameName(name, "RRULE"))
                return &event_.rules.emplace_back();
            if (SameName(name, "RDATE"))
                return &event_.dates.emplace_back();
            return nullptr;
        case 6:
            if (!allProperties_)
                return nullptr;
            if (SameName(name, "STATUS"))
                return &event_.status;
            if (SameName(name, "EXDATE"))
                return &event_.exceptions.emplace_back();
            return nullptr;
        case 7:
            if (!allProperties_)
                return nullptr;
            if (SameName(name, "SUMMARY"))
                return &event_.summary;
            if (SameName(name, "DTSTART"))
                return &event_.start;
            return nullptr;
        case 8:
            if (!allProperties_)
                return nullptr;
            if (SameName(name, "LOCATION"))
                return &event_.location;
            if (SameName(name, "DURATION"))
                return &event_.duration;
            return nullptr;
        case 13:
            return SameName(name, "RECURRENCE-ID") ? &event_.recurrenceId : nullptr;
        default:
            return nullptr;
        }
    }

    // The line is the reader's only until its next line: a property the event keeps is
    // kept with a line of its own.
    void NoteEventProperty(QByteArrayView name, QByteArrayView line, qsizetype nameEnd,
                           qsizetype colon) {
        CalendarProperty *slot = EventSlot(name);
        if (!slot)
            return;
        const QByteArray &kept = eventLines_.emplace_back(line.toByteArray());
        *slot = CalendarProperty{QByteArrayView(kept).sliced(nameEnd, colon - nameEnd),
                                 QByteArrayView(kept).sliced(colon + 1)};
    }

    const std::function<void(const CalendarEventText &)> &onEvent_;
    const std::function<void(CalendarZoneText &&)> &onZone_;
    const bool allProperties_;
    std::deque<QByteArray> eventLines_; // the lines of the event's properties
    std::vector<Frame> frames_;
    int skipped_ = 0; // components opened below the deepest level read
    CalendarEventText event_;
    CalendarZoneText zone_;
    bool zoneUsable_ = true;
    qsizetype zoneAt_ = -1; // the frame of the time zone being read
};

} // namespace

CalendarBytesAt CalendarBytesInMemory(QByteArrayView bytes) {
    return [bytes](qint64 offset, char *into, qsizetype room) {
        return CopyBytesAt(bytes, offset, into, room);
    };
}

CalendarBytesAt CalendarBytesInFile(const PieceReader &file) {
    return [&file](qint64 offset, char *into, qsizetype room) {
        return file.ReadAt(offset, into, room);
    };
}

void ScanCalendar(const CalendarBytesAt &bytesAt,
                  const std::function<void(const CalendarEventText &)> &onEvent,
                  const std::function<void(CalendarZoneText &&)> &onZone, bool allProperties) {
    UnfoldedLines lines(bytesAt);
    Scanner scanner(onEvent, onZone, allProperties);
    while (const std::optional<QByteArrayView> line = lines.Next())
        scanner.Line(*line);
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
