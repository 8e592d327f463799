// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GermanOrder.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>
#include <random>

using wfw::GermanOrder;
using wfw::PlainTextOrder;

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

QCollator GermanCollator() {
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Printable ASCII, the umlauts, and signs the order must leave to the collator: ß (two
// letters' weight), accented and dotless letters, a combining mark, a soft hyphen and a
// control character (no weight), a tab, a non-breaking space, a dash and a quotation mark.
QString Alphabet() {
    QString signs;
    for (char16_t sign = 0x20; sign < 0x7f; ++sign)
        signs += QChar(sign);
    signs += QStringLiteral("ÄÖÜäöüßéÉıçñ\u0308\u00AD\u0001\t\u00A0\u2013\u201E");
    return signs;
}

} // namespace

TEST(GermanOrder, EverySignAgainstEveryOtherAsTheCollatorOrdersThem) {
    QCollator collator = GermanCollator();
    GermanOrder order;
    const QString signs = Alphabet();
    for (const QChar a : signs)
        for (const QChar b : signs) {
            for (const auto &[left, right] :
                 {std::pair{QString(a), QString(b)}, std::pair{QString(a) + "x", QString(b)},
                  std::pair{"K" + QString(a) + "9", "k" + QString(b) + "8"}})
                ASSERT_EQ(Sign(order.Compare(left, right)), Sign(collator.compare(left, right)))
                    << left.toStdString() << " : " << right.toStdString();
        }
}

TEST(GermanOrder, RandomTextsAsTheCollatorOrdersThem) {
    // Pairs that share a start, so that the first difference lies anywhere, of mostly plain
    // signs with now and then one the collator must weigh.
    QCollator collator = GermanCollator();
    GermanOrder order;
    const QString signs = Alphabet();
    const QString common = QStringLiteral("aAeEnN  019:.-ÄüZz");
    std::mt19937 random(20251214);
    const auto text = [&](int length) {
        QString made;
        for (int i = 0; i < length; ++i)
            made +=
                random() % 4 ? common[random() % common.size()] : signs[random() % signs.size()];
        return made;
    };
    for (int i = 0; i < 200000; ++i) {
        const QString start = text(int(random() % 6));
        const QString a = start + text(int(random() % 4));
        const QString b = start + text(int(random() % 4));
        ASSERT_EQ(Sign(order.Compare(a, b)), Sign(collator.compare(a, b)))
            << a.toStdString() << " : " << b.toStdString();
    }
}

TEST(GermanOrder, ReminderLinesAreOrderedWithoutTheCollatorWhereTheirSignsAllow) {
    struct Case {
        const char16_t *a;
        const char16_t *b;
        std::optional<int> order;
    };
    for (const Case &c : std::initializer_list<Case>{
             {u"Heute: Treffen", u"Morgen: Treffen", -1},
             {u"Übermorgen: Zahnarzt", u"Vorgestern: Abgabe", -1},
             {u"Übermorgen: Zahnarzt", u"Morgen: Abgabe", 1},
             {u"Heute: Jahrestag 46", u"Heute: Jahrestag 5", -1},
             {u"Heute: Jahrestag 4", u"Heute: Jahrestag 46", -1},
             {u"Heute: Müller (3. Jahrestag)", u"Heute: müller (3. jahrestag)", 0},
             // Left to the collator: an umlaut against its vowel, ß, an accent, a combining
             // mark after the sign that differs.
             {u"Heute: Äpfel", u"Heute: Apfel", std::nullopt},
             {u"Heute: Straße", u"Heute: Strasse", std::nullopt},
             {u"Heute: Café", u"Heute: Cafe", std::nullopt},
             {u"Heute: Zu\u0308rich", u"Heute: Zurich", std::nullopt},
         }) {
        const QString a = QString::fromUtf16(c.a);
        const QString b = QString::fromUtf16(c.b);
        EXPECT_EQ(PlainTextOrder(a, b), c.order) << a.toStdString() << " : " << b.toStdString();
    }
}
