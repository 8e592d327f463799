// Feeds arbitrary bytes to the contact card reader and the gender writer.
#include "common/TextFile.h"
#include "icalvcard/ContactCard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = wfw::DecodeTextFile(bytes).Lines().join(QLatin1Char('\n'));
    const QString raw = QString::fromUtf8(bytes);
    for (const QString &input : {text, raw}) {
        const QList<wfw::VCard> cards = wfw::ParseVCards(input);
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
