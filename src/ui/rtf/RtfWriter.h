// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a QTextDocument as RTF in code page 1252.
#pragma once

#include <QByteArray>
#include <QTextDocument>

namespace wfw {

// The document as RTF: paragraphs with alignment, indents and tab stops, bold, italic,
// underline and font size, tables; characters outside Windows-1252 as \uN?. Lines end
// with CR LF.
QByteArray WriteRtf(const QTextDocument &document);

} // namespace wfw
