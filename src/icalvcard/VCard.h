// SPDX-License-Identifier: GPL-3.0-or-later
// Reading contact cards (vCard 2.1, 3.0, 4.0): cards, their properties and where they stand.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace wfw {

// One property of a card, its folded lines joined. begin and end enclose its lines in the
// file's text, line breaks included, so that it can be replaced without touching the rest.
struct VCardProperty {
    QString group;                                 // "item1" of "item1.TEL", else empty
    QString name;                                  // upper case: "TEL", "X-GENDER"
    QList<std::pair<QString, QStringList>> params; // names upper case; a bare 2.1 type is TYPE
    QString value;                                 // raw: escapes and quoted-printable kept
    qsizetype begin = 0;
    qsizetype end = 0;

    // The values of a parameter, all occurrences together, lower case.
    QStringList Param(const QString &upperName) const;
    bool HasType(const QString &lowerType) const {
        return Param(QStringLiteral("TYPE")).contains(lowerType);
    }
    // The value with quoted-printable and escapes resolved, as one text.
    QString Text() const;
    // The value split at unescaped ";" into its components, each unescaped.
    QStringList Components() const;
};

struct VCard {
    QString version; // "2.1", "3.0", "4.0", or empty
    QList<VCardProperty> properties;
    qsizetype begin = 0;   // start of the BEGIN line
    qsizetype endLine = 0; // start of the END line
    QString lineBreak;     // the line break the card uses ("\r\n" when unknown)
    bool complete = false; // its END line was found

    // The first property of that name, or nullptr.
    const VCardProperty *Find(const QString &upperName) const;
};

// Every card of a text (a file may hold several). Lines outside cards and cards nested
// inside a card are passed over; an unfinished last card is taken as it stands.
QList<VCard> ParseVCards(const QString &text);
// The same, each card handed to fn(VCard &&) in turn instead of kept: a large file's cards
// need not all be held at once.
void ForEachVCard(const QString &text, const std::function<void(VCard &&)> &fn);

// The same for a text that comes in pieces of whole lines, so that a large file need not be
// held whole: each card is handed to fn(VCard &&, const QString &text) as soon as it is
// complete, its places counted in text, which lasts for that call only. Only the card
// being read and the latest piece are held.
class VCardStream {
  public:
    using CardFn = std::function<void(VCard &&, const QString &)>;
    explicit VCardStream(CardFn fn) : fn_(std::move(fn)) {}
    void Feed(QStringView piece);
    // The text has ended: an unfinished last card is taken as it stands.
    void Finish();

  private:
    CardFn fn_;
    QString pending_; // from the start of the card being read, or of a line held back
    bool insideCard_ = false;
};

} // namespace wfw
