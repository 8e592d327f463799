// Messages in the terminal: written in pieces, they come out as the whole text would.
#include "platform/TerminalDialogs.h"

#include <QByteArray>
#include <cstdio>
#include <gtest/gtest.h>

namespace wfw {
namespace {

QByteArray Shown(const QString &text) {
    FILE *out = std::tmpfile();
    TerminalDialogs(out, out).ShowMessage(text);
    QByteArray bytes(std::ftell(out), '\0');
    std::rewind(out);
    bytes.resize(qsizetype(std::fread(bytes.data(), 1, size_t(bytes.size()), out)));
    std::fclose(out);
    return bytes;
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
        EXPECT_EQ(Shown(text), expected) << text.left(40).toStdString();
    }
}

} // namespace
} // namespace wfw
