// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder's lines held in UTF-8 blocks come back as they went in, in the order asked.
#include "common/TextLines.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

using wfw::TextLines;

TEST(TextLines, LinesComeBackAsTheyWentIn) {
    // Lines of every width of sign, empty ones, controls, and lines that fill a block to its
    // end or are longer than one; enough of them to fill many blocks.
    QStringList lines = {
        QString(),
        QStringLiteral("Heute, am 14.12.2025, hat Frau Jürgens ihren 45. Geburtstag !"),
        QStringLiteral("\r\r"),
        QStringLiteral(
            "Am 01.03.2025 hat Herr Ça\tÖzdemir\r\tEigentlicher Geburtstag ist der 29.02.!"),
        QStringLiteral("Morgen: Feier 🎂 in 東京"),
        QString(70000, QChar(0x20AC)), // three bytes each: longer than a block
        QString(),
    };
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("Zeile %1 ").arg(i) + QString(i % 37, QChar(u'ß'));
    lines << QString(65536, QLatin1Char('x')) << QStringLiteral("danach");

    const TextLines held(lines);
    EXPECT_EQ(held.Size(), lines.size());
    EXPECT_EQ(held.ToStringList(), lines);
    EXPECT_EQ(held.At(4), lines[4]);
    EXPECT_TRUE(TextLines().IsEmpty());
    // Half a character alone comes back as the replacement character.
    const TextLines half(QStringList{QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B")});
    EXPECT_EQ(half.At(0), QStringLiteral("A\uFFFDB"));

    // Moved away, the lines stay whole; the emptied one takes new lines without touching them.
    TextLines source(QStringList{"eins", "zwei"});
    TextLines moved(std::move(source));
    source.Append(u"drei");
    moved.Append(u"vier");
    EXPECT_EQ(moved.ToStringList(), QStringList({"eins", "zwei", "vier"}));
    EXPECT_EQ(source.ToStringList(), QStringList({"drei"}));
}

TEST(TextLines, SortByKeysKeepsTheOrderWithinAKey) {
    TextLines held(QStringList{"a1", "b1", "a2", "c1", "b2", "a3"});
    held.StableSortByKeys({2, 5, 2, 1, 5, 2});
    EXPECT_EQ(held.ToStringList(), QStringList({"c1", "a1", "a2", "a3", "b1", "b2"}));

    // Many lines of few keys: each key's lines, in the order they came.
    QStringList lines;
    std::vector<int> keys;
    std::array<QStringList, 7> byKey;
    for (int i = 0; i < 5000; ++i) {
        keys.push_back(i * 7919 % 7);
        lines << QString::number(i);
        byKey[size_t(keys.back())] << lines.back();
    }
    TextLines many(lines);
    many.StableSortByKeys(keys);
    QStringList expected;
    for (const QStringList &group : byKey)
        expected += group;
    EXPECT_EQ(many.ToStringList(), expected);
}
