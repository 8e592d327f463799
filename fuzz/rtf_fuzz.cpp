// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the RTF reader and its output back through the writer and reader.
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray rtf(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    if (!wfw::ReadRtf(rtf, document))
        return 0;
    const QByteArray written = wfw::WriteRtf(document);
    QTextDocument reread;
    if (!wfw::ReadRtf(written, reread))
        abort(); // our own output must always be RTF
    if (reread.toPlainText() != document.toPlainText())
        abort(); // and must keep the text
    return 0;
}
