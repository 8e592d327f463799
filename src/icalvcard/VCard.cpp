// SPDX-License-Identifier: GPL-3.0-or-later
// Reading contact cards (vCard 2.1, 3.0, 4.0): cards, their properties and where they stand.
#include "icalvcard/VCard.h"

#include "common/TextCodec.h"
#include "common/TextHelpers.h"

namespace wfw {
namespace {

bool IsFoldContinuation(const QString &text, qsizetype pos) {
    return pos < text.size() &&
           (text.at(pos) == QLatin1Char(' ') || text.at(pos) == QLatin1Char('\t'));
}

// Position of the first c outside double quotes, or -1.
qsizetype IndexOutsideQuotes(QStringView text, QChar c, qsizetype from = 0) {
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && text.at(i) == c)
            return i;
    }
    return -1;
}

QList<QStringView> SplitOutsideQuotes(QStringView text, QChar c) {
    QList<QStringView> parts;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = IndexOutsideQuotes(text, c, start);
        if (at < 0) {
            parts << text.mid(start);
            return parts;
        }
        parts << text.mid(start, at - start);
        start = at + 1;
    }
}

// The line at pos closes a card; a dangling soft line break does not swallow it.
bool IsEndLine(const QString &text, qsizetype pos) {
    const LineSpan line = LineAt(text, pos);
    return QStringView(text)
               .mid(line.begin, line.textEnd - line.begin)
               .trimmed()
               .compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0;
}

bool IsQuotedPrintableHead(QStringView head) {
    return head.contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
}

// Name, group and parameters of a logical line's head (everything before the value).
void ReadHead(QStringView head, VCardProperty &property) {
    const QList<QStringView> parts = SplitOutsideQuotes(head, QLatin1Char(';'));
    QStringView name = parts.first().trimmed();
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0) {
        property.group = name.left(dot).toString();
        name = name.mid(dot + 1);
    }
    property.name = name.toString().toUpper();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView param = parts.at(i).trimmed();
        if (param.isEmpty())
            continue;
        const qsizetype equals = param.indexOf(QLatin1Char('='));
        QString paramName;
        QStringView values;
        if (equals < 0) {
            // vCard 2.1 writes bare types: TEL;HOME;VOICE; a bare encoding stands alone.
            const QString bare = param.toString().toUpper();
            if (bare == QLatin1String("QUOTED-PRINTABLE") || bare == QLatin1String("BASE64") ||
                bare == QLatin1String("8BIT"))
                paramName = QStringLiteral("ENCODING");
            else
                paramName = QStringLiteral("TYPE");
            values = param;
        } else {
            paramName = param.left(equals).trimmed().toString().toUpper();
            values = param.mid(equals + 1);
        }
        QStringList list;
        for (QStringView value : SplitOutsideQuotes(values, QLatin1Char(','))) {
            value = value.trimmed();
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
                value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            // A quoted list ("home,voice") holds several values.
            for (QStringView part : value.split(QLatin1Char(',')))
                list << part.trimmed().toString().toLower();
        }
        property.params.append({paramName, list});
    }
}

int HexValue(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    return -1;
}

// Quoted-printable to text; the bytes are read in the named charset, else UTF-8 when
// they are valid UTF-8, else Windows-1252.
QString DecodeQuotedPrintable(QStringView value, const QStringList &charset) {
    QByteArray bytes;
    bool plain = true;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('=') && i + 2 < value.size() && HexValue(value.at(i + 1)) >= 0 &&
            HexValue(value.at(i + 2)) >= 0) {
            bytes.append(char(HexValue(value.at(i + 1)) * 16 + HexValue(value.at(i + 2))));
            i += 2;
        } else if (c == QLatin1Char('=') && i + 1 == value.size()) {
            // a soft line break left at the very end
        } else if (c.unicode() < 0x80) {
            bytes.append(char(c.unicode()));
        } else {
            // Already decoded text outside ASCII: keep it as UTF-8.
            bytes.append(QString(c).toUtf8());
            plain = false;
        }
    }
    const QString name = charset.isEmpty() ? QString() : charset.first();
    if (!plain || name == QLatin1String("utf-8") || (name.isEmpty() && IsValidUtf8(bytes)))
        return QString::fromUtf8(bytes);
    return DecodeWindows1252(bytes);
}

} // namespace

QStringList VCardProperty::Param(const QString &upperName) const {
    QStringList values;
    for (const auto &[paramName, list] : params)
        if (paramName == upperName)
            values << list;
    return values;
}

QString VCardProperty::Text() const {
    return Components().join(QLatin1Char(';'));
}

QStringList VCardProperty::Components() const {
    QString raw = value;
    const QStringList encoding = Param(QStringLiteral("ENCODING"));
    if (encoding.contains(QLatin1String("quoted-printable")))
        raw = DecodeQuotedPrintable(raw, Param(QStringLiteral("CHARSET")));
    QStringList components;
    QString current;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            current += c;
            current += raw.at(++i);
        } else if (c == QLatin1Char(';')) {
            components << current;
            current.clear();
        } else {
            current += c;
        }
    }
    components << current;
    for (QString &component : components)
        component = UnescapeText(component, u"\n");
    return components;
}

const VCardProperty *VCard::Find(const QString &upperName) const {
    for (const VCardProperty &property : properties)
        if (property.name == upperName)
            return &property;
    return nullptr;
}

QList<VCard> ParseVCards(const QString &text) {
    QList<VCard> cards;
    ForEachVCard(text, [&cards](VCard &&card) { cards << std::move(card); });
    return cards;
}

namespace {

// Reads the cards of text and hands each complete one to fn. Unless final (the text is all
// there is), it stops before the last logical line, whose folding or soft line break may
// go on in text still to come. Returns where reading must begin again: the start of the
// card not yet complete, or of the line held back outside cards.
qsizetype ReadCards(const QString &text, const std::function<void(VCard &&)> &fn, bool final) {
    VCard card;
    int depth = 0;
    qsizetype pos = 0;
    qsizetype resume = 0;
    while (pos < text.size()) {
        if (depth == 0)
            resume = pos;
        const LineSpan first = LineAt(text, pos);
        QString logical = text.mid(first.begin, first.textEnd - first.begin);
        qsizetype end = first.end;
        const qsizetype colon = IndexOutsideQuotes(logical, QLatin1Char(':'));
        const bool quotedPrintable =
            colon > 0 && IsQuotedPrintableHead(QStringView(logical).left(colon));
        for (;;) {
            if (IsFoldContinuation(text, end)) {
                const LineSpan next = LineAt(text, end);
                logical += QStringView(text).mid(next.begin + 1, next.textEnd - next.begin - 1);
                end = next.end;
            } else if (quotedPrintable && logical.endsWith(QLatin1Char('=')) && end < text.size() &&
                       !IsEndLine(text, end)) {
                // A soft line break of quoted-printable: the value goes on in the next line.
                const LineSpan next = LineAt(text, end);
                logical.chop(1);
                logical += QStringView(text).mid(next.begin, next.textEnd - next.begin);
                end = next.end;
            } else {
                break;
            }
        }
        if (!final && end >= text.size())
            return resume;
        const QString trimmed = logical.trimmed();
        if (trimmed.compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) == 0) {
            if (++depth == 1) {
                card = VCard();
                card.begin = first.begin;
                card.lineBreak = text.mid(first.textEnd, first.end - first.textEnd);
                if (card.lineBreak.isEmpty())
                    card.lineBreak = QStringLiteral("\r\n");
            }
        } else if (trimmed.compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0) {
            if (depth == 1) {
                card.endLine = first.begin;
                card.complete = true;
                fn(std::move(card));
                card = VCard();
            }
            if (depth > 0)
                --depth;
        } else if (depth == 1 && !trimmed.isEmpty()) {
            const qsizetype valueColon = IndexOutsideQuotes(logical, QLatin1Char(':'));
            if (valueColon > 0) {
                VCardProperty property;
                ReadHead(QStringView(logical).left(valueColon), property);
                property.value = logical.mid(valueColon + 1);
                property.begin = first.begin;
                property.end = end;
                if (property.name == QLatin1String("VERSION"))
                    card.version = property.value.trimmed();
                card.properties << property;
            }
        }
        pos = end;
    }
    if (depth >= 1) {
        card.endLine = text.size();
        fn(std::move(card));
    }
    return text.size();
}

} // namespace

void ForEachVCard(const QString &text, const std::function<void(VCard &&)> &fn) {
    ReadCards(text, fn, true);
}

void VCardStream::Feed(QStringView piece) {
    pending_ += piece;
    // Inside a card, only a piece with its end can complete it: the card is read once.
    if (insideCard_ && !piece.contains(QLatin1String("END:VCARD"), Qt::CaseInsensitive))
        return;
    const qsizetype resume = ReadCards(
        pending_, [this](VCard &&card) { fn_(std::move(card), pending_); }, false);
    pending_.remove(0, resume);
    insideCard_ = QStringView(pending_).trimmed().startsWith(QLatin1String("BEGIN:VCARD"),
                                                             Qt::CaseInsensitive);
}

void VCardStream::Finish() {
    ReadCards(
        pending_, [this](VCard &&card) { fn_(std::move(card), pending_); }, true);
    pending_.clear();
    insideCard_ = false;
}

} // namespace wfw
