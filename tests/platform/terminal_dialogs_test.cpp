// SPDX-License-Identifier: GPL-3.0-or-later
// Messages and reminders in the terminal: written in pieces, they come out as the whole text
// would.
#include "platform/TerminalDialogs.h"

#include <QByteArray>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>

namespace wfw {
namespace {

// What the terminal got from show, called with dialogs writing to it.
template <typename Show> QByteArray Written(Show &&show) {
    FILE *out = std::tmpfile();
    TerminalDialogs dialogs(out, out);
    show(dialogs);
    QByteArray bytes(std::ftell(out), '\0');
    std::rewind(out);
    bytes.resize(qsizetype(std::fread(bytes.data(), 1, size_t(bytes.size()), out)));
    std::fclose(out);
    return bytes;
}

// The text cut into pieces of the given size, shown as a reminder of pieces.
QByteArray ShownInPieces(const QString &text, qsizetype size) {
    struct Cut : TextPieces {
        QStringList pieces;
        bool IsEmpty() const override { return pieces.isEmpty(); }
        void ForEach(const std::function<void(const QString &)> &take) const override {
            for (const QString &piece : pieces)
                take(piece);
        }
    } cut;
    for (qsizetype at = 0; at < text.size(); at += size)
        cut.pieces << text.mid(at, size);
    return Written([&](TerminalDialogs &dialogs) { dialogs.ShowReminderPieces(cut, {}); });
}

TEST(TerminalDialogs, LongMessagesComeOutAsTheWholeText) {
    const QString line = QStringLiteral("Heute, am 14.12.2025, hat Frau Erika Fleißig Geburtstag");
    QString many;
    for (int i = 0; i < 5000; ++i)
        many += line + QString::number(i) + QStringLiteral("\r\n");
    // A line longer than a piece, with a CR LF, a lone CR, a control and a character of two
    // code units at every position across the cut.
    QString longLine;
    while (longLine.size() < 200000)
        longLine += QStringLiteral("ab\r\ncd\re\x01\U0001F600");
    // Around the end of the first piece of 64 Ki characters: a CR LF, a character of two code
    // units, a line break.
    const QString filler(64 * 1024 - 1, QLatin1Char('x'));
    const QString cases[] = {
        many,
        longLine,
        many + longLine,
        filler + QStringLiteral("\r\ny"),
        filler + QStringLiteral("\U0001F600y"),
        filler + QStringLiteral("\ny"),
        filler + QStringLiteral("y\r\nz"),
        QStringLiteral("kurz"),
        QStringLiteral("endet\r\n"),
        QStringLiteral("endet mit CR\r"),
    };
    for (const QString &text : cases) {
        QByteArray expected = TerminalText(text).toLocal8Bit();
        if (!expected.endsWith('\n'))
            expected += '\n';
        EXPECT_EQ(Written([&](TerminalDialogs &dialogs) { dialogs.ShowMessage(text); }), expected)
            << text.left(40).toStdString();
        // A reminder given as pieces, however they are cut, comes out the same.
        for (const qsizetype size : {1, 7, 1000, 70000})
            EXPECT_EQ(ShownInPieces(text, size), expected) << size << text.left(40).toStdString();
    }
}

} // namespace
} // namespace wfw
