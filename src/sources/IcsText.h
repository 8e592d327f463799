// The text of a calendar file and its lines, read once and then only looked at.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace wfw {

// A UTF-16 byte-order mark decides; otherwise the bytes are UTF-8 (a UTF-8 mark skipped)
// when they are valid UTF-8, else Windows-1252, byte for byte, so that the UTF-8 of a
// character split by folding can still be decoded once the line is joined.
QString DecodeIcsBytes(const QByteArray &bytes);

// The whole file decoded; throws FileError when it cannot be read.
QString ReadIcsText(const QString &fileName);

// The lines of a list, as views into it.
QList<QStringView> IcsLineViews(const QStringList &lines);

} // namespace wfw
