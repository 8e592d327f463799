// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GermanOrder.h"

#include <QLocale>
#include <array>

namespace wfw {

namespace {

// The signs that come first in the collator's order, each weighing more than the one
// before: blank, punctuation, symbols, then the digits. Letters follow, A to Z, an umlaut
// weighing as its vowel until all else is equal.
constexpr char kSignsInOrder[] = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789";

constexpr std::array<unsigned char, 128> AsciiWeights() {
    std::array<unsigned char, 128> weights{};
    unsigned char weight = 0;
    for (const char sign : kSignsInOrder)
        if (sign)
            weights[size_t(sign)] = ++weight;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        ++weight;
        weights[size_t(letter)] = weight;
        weights[size_t(letter - 'A' + 'a')] = weight;
    }
    return weights;
}

constexpr std::array<unsigned char, 128> kAsciiWeights = AsciiWeights();

// The weight by which the collator first tells the sign apart; 0 for any other sign (one
// that weighs nothing, or two letters' worth, or whose weight this table does not know).
int PlainWeight(char16_t sign) {
    if (sign < 128)
        return kAsciiWeights[sign];
    switch (sign) {
    case u'Ä':
    case u'ä':
        return kAsciiWeights['A'];
    case u'Ö':
    case u'ö':
        return kAsciiWeights['O'];
    case u'Ü':
    case u'ü':
        return kAsciiWeights['U'];
    default:
        return 0;
    }
}

} // namespace

std::optional<int> PlainTextOrder(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    bool sameSigns = true;
    for (qsizetype i = 0; i < common; ++i) {
        const int weightA = PlainWeight(a[i].unicode());
        const int weightB = PlainWeight(b[i].unicode());
        if (weightA == 0 || weightB == 0)
            return std::nullopt;
        // A mark that follows (an accent) weighs less than any sign: it cannot change this.
        if (weightA != weightB)
            return weightA < weightB ? -1 : 1;
        // Of the same weight, two ASCII signs differ at most in case, as do two umlauts;
        // an umlaut and its vowel differ.
        sameSigns = sameSigns && (a[i].unicode() < 128) == (b[i].unicode() < 128);
    }
    if (a.size() != b.size()) {
        // The longer one goes on with a sign of weight: it comes after.
        const QStringView longer = a.size() > b.size() ? a : b;
        if (PlainWeight(longer[common].unicode()) == 0)
            return std::nullopt;
        return a.size() < b.size() ? -1 : 1;
    }
    // The same weights throughout: equal when only the case differs; an umlaut against its
    // vowel is the collator's to weigh.
    return sameSigns ? std::optional(0) : std::nullopt;
}

int GermanOrder::Compare(const QString &a, const QString &b) {
    if (const std::optional<int> plain = PlainTextOrder(a, b))
        return *plain;
    if (!collator_) {
        collator_.emplace(QLocale(QLocale::German, QLocale::Germany));
        collator_->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator_->compare(a, b);
}

} // namespace wfw
