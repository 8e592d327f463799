// SPDX-License-Identifier: GPL-3.0-or-later
// Reads RTF into a QTextDocument: paragraphs, character and paragraph formatting, tables.
#pragma once

#include <QByteArray>
#include <QTextDocument>

namespace wfw {

// Replaces the document's content with the RTF text. False only when the bytes are no
// RTF at all (they do not open with "{\rtf"); damaged RTF is read as far as it goes.
bool ReadRtf(const QByteArray &rtf, QTextDocument &document);

} // namespace wfw
