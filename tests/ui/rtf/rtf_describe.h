// SPDX-License-Identifier: GPL-3.0-or-later
// A readable description of a QTextDocument's structure and formatting, for comparisons.
#pragma once

#include <QString>
#include <QTextDocument>

// One line per paragraph, such as "P center tabs=568,4092 | [b u 10]bold[]plain" (each run
// of equal formatting behind its attributes in brackets), and per table ("T 3x2 widths=...")
// with its cells indented below. Tabs show as "\t", line breaks as "\n", no-break spaces as
// "<nbsp>".
QString DescribeDocument(const QTextDocument &document);
