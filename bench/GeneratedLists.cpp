// SPDX-License-Identifier: GPL-3.0-or-later
// Generated birthday and appointment list files of any size, the same every time.
#include "GeneratedLists.h"

#include <QString>
#include <random>

namespace wfw::bench {
namespace {

// Builds list files in memory from fixed seeds, so equal line counts give equal bytes. Each line
// takes its date through Date, which advances the caller's engine, then a text chosen by the line
// index and the index itself.
QByteArray Date(std::mt19937 &random, int year) {
    const int month = int(random() % 12) + 1;
    const int day = int(random() % 28) + 1;
    return QString::asprintf("%02d.%02d.%04d", day, month, year).toLatin1();
}

} // namespace

QByteArray GenerateBirthdayFile(int lines) {
    std::mt19937 random(4711);
    QByteArray file = "; Geburtstagsliste\r\n";
    for (int i = 0; i < lines; ++i) {
        file += Date(random, 1930 + int(random() % 90));
        file += i % 2 ? " Herr Max Mustermann " : " Frau Erika Musterfrau ";
        file += QByteArray::number(i) + "\r\n";
    }
    return file;
}

QByteArray GenerateAppointmentFile(int lines) {
    std::mt19937 random(815);
    QByteArray file = "; Terminliste\r\n";
    for (int i = 0; i < lines; ++i) {
        const int kind = i % 3;
        // Kind 0 draws no year and gets "0000"; the others draw one from 1990 to 2029, before
        // month and day.
        file += Date(random, kind == 0 ? 0 : 1990 + int(random() % 40));
        file += kind == 2 ? " @10.00 Besprechung " : " Jahrestag ";
        file += QByteArray::number(i) + "\r\n";
    }
    return file;
}

} // namespace wfw::bench
