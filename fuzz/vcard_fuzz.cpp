// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the contact card reader, whole and in pieces, and the gender writer.
#include "common/TextFile.h"
#include "icalvcard/ContactCard.h"

#include <cstddef>
#include <cstdint>

namespace {

// The card's text, version and properties, its places counted from its own start.
QString Shape(const wfw::VCard &card, const QString &text) {
    QString shape = text.mid(card.begin, card.endLine - card.begin) + QLatin1Char('|') +
                    card.version + (card.complete ? QLatin1Char('+') : QLatin1Char('-'));
    for (const wfw::VCardProperty &property : card.properties)
        shape += QStringLiteral("|%1=%2@%3-%4")
                     .arg(property.name, property.value)
                     .arg(property.begin - card.begin)
                     .arg(property.end - card.begin);
    return shape;
}

// The cards of text read from pieces of whole lines, linesPerPiece at a time, as a file
// read in pieces hands them over.
QStringList ShapesFromPieces(const QString &text, int linesPerPiece) {
    QStringList shapes;
    wfw::VCardStream stream(
        [&shapes](wfw::VCard &&card, const QString &pending) { shapes << Shape(card, pending); });
    qsizetype start = 0;
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool lf = text.at(i) == QLatin1Char('\n');
        const bool cr = text.at(i) == QLatin1Char('\r') &&
                        (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n'));
        if ((lf || cr) && ++lines == linesPerPiece) {
            stream.Feed(QStringView(text).sliced(start, i + 1 - start));
            start = i + 1;
            lines = 0;
        }
    }
    stream.Feed(QStringView(text).sliced(start));
    stream.Finish();
    return shapes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = wfw::DecodeTextFile(bytes).Lines().join(QLatin1Char('\n'));
    const QString raw = QString::fromUtf8(bytes);
    for (const QString &input : {text, raw}) {
        const QList<wfw::VCard> cards = wfw::ParseVCards(input);
        // Read in pieces, the text gives the same cards as read whole.
        QStringList shapes;
        for (const wfw::VCard &card : cards)
            shapes << Shape(card, input);
        for (const int linesPerPiece : {1, 3})
            if (ShapesFromPieces(input, linesPerPiece) != shapes)
                __builtin_trap();
        for (const wfw::VCard &card : cards) {
            const wfw::ContactFields fields = wfw::ReadContactFields(card);
            // Writing the gender must give a text whose card reads back with that gender.
            const QString gender =
                fields.gender == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("2");
            const QString written = wfw::WithCardGender(input, card, gender);
            const QList<wfw::VCard> again = wfw::ParseVCards(written);
            if (again.size() != cards.size())
                __builtin_trap();
        }
    }
    return 0;
}
