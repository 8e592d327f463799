// SPDX-License-Identifier: GPL-3.0-or-later
// What the printable lists share: their forms, file names, file bytes and errors.
#include "lists/ListFormat.h"

#include "Resources.h"
#include "common/TextFile.h"

namespace wfw {

QString ListFileName(const QString &listName, ListFormat format) {
    switch (format) {
    case ListFormat::Rtf:
        return listName + QStringLiteral(".rtf");
    case ListFormat::Tex:
        return listName + QStringLiteral(".tex");
    case ListFormat::Txt:
        break;
    }
    return listName + QStringLiteral(".txt");
}

QByteArray ListFileBytes(const QStringList &lines) {
    return EncodeLines(lines, TextEncoding::Utf8, false);
}

QStringList TexHead() {
    return ResourceTextLines(QStringLiteral("TEXT"), QStringLiteral("TEXHEAD"));
}

} // namespace wfw
