// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out the plain help text as a formatted document for the help PDF.
#pragma once

#include <QStringList>
#include <QTextDocument>

namespace wfw {

// The help text's conventions: the lines before the first heading are the title block; a
// line underlined with "=" is a section heading, with "-" a lower one; lines of a paragraph
// are joined, except in lists of headings and in example blocks (lines that start with
// blanks, ";" or a date), which keep their lines, the examples in a fixed-width font.
void BuildHelpDocument(const QStringList &lines, QTextDocument &document);

} // namespace wfw
