// SPDX-License-Identifier: GPL-3.0-or-later
// What the printable lists share: their forms, file names, file bytes and errors.
#pragma once

#include "lists/ListTexts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace wfw {

// The output forms, as the items of "Format" count them.
enum class ListFormat : int { Txt = 0, Rtf = 1, Tex = 2 };

using list_texts::kBirthdayListName;
using list_texts::kPhoneListName;

// "<name>.txt", "<name>.rtf" or "<name>.tex".
QString ListFileName(const QString &listName, ListFormat format);

// A list that cannot be built from its entries; what() is a German message for the user.
class ListError : public std::runtime_error {
  public:
    explicit ListError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The file's bytes: UTF-8 without byte-order mark, every line (the last one too) followed
// by CR LF. RTF lines are pure ASCII, so this is their code page 1252 text as well.
QByteArray ListFileBytes(const QStringList &lines);

// The lines of the embedded LaTeX preamble of both lists.
QStringList TexHead();

} // namespace wfw
