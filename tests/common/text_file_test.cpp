// SPDX-License-Identifier: GPL-3.0-or-later
// Text files: encoding detection, lines, encoding back, atomic replacement.
#include "common/TextFile.h"
#include "full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wfw;

TEST(TextFile, DetectsEncodingFromMarkOrContent) {
    struct Case {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        bool bom;
    };
    const QString expected = QString::fromUtf8("Müller €");
    const Case cases[] = {
        {"utf8", QByteArray("M\xC3\xBCller \xE2\x82\xAC"), TextEncoding::Utf8, false},
        {"utf8 bom", QByteArray("\xEF\xBB\xBFM\xC3\xBCller \xE2\x82\xAC"), TextEncoding::Utf8,
         true},
        {"cp1252", QByteArray("M\xFCller \x80"), TextEncoding::Windows1252, false},
        {"utf16le", QByteArray("\xFF\xFEM\0\xFC\0l\0l\0e\0r\0 \0\xAC\x20", 18),
         TextEncoding::Utf16LE, true},
        {"utf16be", QByteArray("\xFE\xFF\0M\0\xFC\0l\0l\0e\0r\0 \x20\xAC", 18),
         TextEncoding::Utf16BE, true},
    };
    for (const Case &c : cases) {
        const TextFileContent content = DecodeTextFile(c.bytes);
        EXPECT_EQ(content.Lines(), QStringList({expected})) << c.name;
        EXPECT_EQ(content.encoding, c.encoding) << c.name;
        EXPECT_EQ(content.hasByteOrderMark, c.bom) << c.name;
        // Written back in the same encoding, only the line end is added.
        EXPECT_EQ(EncodeLines(content.Lines(), c.encoding, c.bom),
                  c.bytes + EncodeLines({QString()}, c.encoding, false))
            << c.name;
    }
}

TEST(TextFile, EveryWindows1252ByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            all += char(b);
    }
    all[0] = 'x'; // not valid UTF-8 as a whole, so read as the code page
    const TextFileContent content = DecodeTextFile(all);
    ASSERT_EQ(content.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(EncodeLines(content.Lines(), content.encoding, false), all + "\r\n");
}

TEST(TextFile, CharacterTheEncodingCannotCarrySwitchesToUtf8WithMark) {
    const QByteArray bytes =
        EncodeLines({QString::fromUtf8("Zoë ♥")}, TextEncoding::Windows1252, false);
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBFZo\xC3\xAB \xE2\x99\xA5\r\n"));
}

TEST(TextFile, AtomicWriteReplacesOrLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    WriteFileAtomic(path, "alt\r\n");
    WriteFileAtomic(path, "neu\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "neu\r\n");
    file.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Termine.dat"}));

    // A folder that cannot be written: a German error, the old file untouched.
    if (geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_THROW(WriteFileAtomic(path, "kaputt"), FileError);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }
    EXPECT_THROW(WriteFileAtomic(dir.filePath("fehlt/Termine.dat"), "x"), FileError);
    EXPECT_THROW(ReadTextFile(dir.filePath("fehlt.dat")), FileError);
}

TEST(TextFile, FailedFlushNeverCommitsATruncatedFile) {
    // The disk takes only a few bytes (a file size limit plays the full disk): the write
    // fails with a German error and the old file stays whole, no temporary file left.
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    const QByteArray old = "01.05.0000 Kampftag\r\n";
    WriteFileAtomic(path, old);
    bool threw = false;
    try {
        const FullDisk full;
        WriteFileAtomic(path, QByteArray(4096, 'x'));
    } catch (const FileError &error) {
        threw = QString::fromStdString(error.what()).contains("kann nicht geschrieben werden");
    }
    EXPECT_TRUE(threw);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Termine.dat"}));
}

TEST(TextFile, StreamedLinesAreTheLinesOfTheWholeFile) {
    // Files larger than the stream's buffer: line breaks across its edges, a line longer than
    // it, and a file that is UTF-8 until far behind its first umlaut.
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    QByteArray crLfAtEdges;
    for (int i = 0; crLfAtEdges.size() < 700 * 1024; ++i)
        crLfAtEdges += QByteArray(i % 97, 'x') + (i % 3 ? "\r\n" : i % 2 ? "\r" : "\n");
    const QByteArray longLine = "a\r\n" + QByteArray(600 * 1024, 'y') + "\r\nz";
    const QByteArray lateWindows1252 =
        "M\xC3\xBCller\r\n" + QByteArray(400 * 1024, 'x') + "\r\nM\xFCller\r\n";
    const QByteArray utf16 =
        ByteOrderMark(TextEncoding::Utf16LE) +
        *EncodeText(QString(300 * 1024, QChar(0xFC)) + QStringLiteral("\r\n\u20AC\r\r\n"),
                    TextEncoding::Utf16LE) +
        "x";
    const Case cases[] = {{"line breaks at the buffer's edges", crLfAtEdges},
                          {"line longer than the buffer", longLine},
                          {"Windows-1252 found late", lateWindows1252},
                          {"UTF-16 with a dangling byte", utf16}};
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    for (const Case &c : cases) {
        WriteFileAtomic(path, c.bytes);
        const TextFileContent whole = ReadTextFile(path);
        QStringList expected;
        QByteArray expectedRaw;
        whole.ForEachLine([&](const TextLine &line) {
            expected += line.text.toString();
            expectedRaw += line.raw.toByteArray() + line.lineBreak.toByteArray();
        });
        const OpenedFile file(path);
        TextFileStream stream(file.Descriptor(), path);
        QStringList streamed;
        QByteArray streamedRaw;
        ForEachStreamedLineWhere(
            stream, [](QStringView) { return true; },
            [&](const TextLine &line) {
                streamed += line.text.toString();
                streamedRaw += line.raw.toByteArray() + line.lineBreak.toByteArray();
            },
            [&] {
                streamed.clear();
                streamedRaw.clear();
            });
        EXPECT_EQ(streamed, expected) << c.name;
        EXPECT_EQ(streamedRaw, whole.Units()) << c.name;
        const TextFileForm &form = stream.Form();
        EXPECT_EQ(form.encoding, whole.encoding) << c.name;
        EXPECT_EQ(form.hasByteOrderMark, whole.hasByteOrderMark) << c.name;
        EXPECT_EQ(form.endsWithLineBreak, whole.endsWithLineBreak) << c.name;
        EXPECT_EQ(form.dangling, whole.Dangling().toByteArray()) << c.name;
    }
}

// A program that ignored the lock and wrote at a stale place left NUL bytes before its line,
// and the line was shown with them. A run of NULs is a line break: beside a CR or LF it is
// part of that one, before the first line it ends none; a real blank line stays. The whole
// file, the stream (also across its buffer's edges and with a gap larger than the buffer)
// and the reader that judges lines by their beginning all give the same lines.
TEST(TextFile, RunOfNulBytesSeparatesLinesAndIsNeverPartOfOne) {
    const QByteArray nuls(3, '\0');
    const QByteArray nul(1, '\0');
    QByteArray atEdges;
    QStringList atEdgesLines;
    for (int i = 0; atEdges.size() < 700 * 1024; ++i) {
        atEdgesLines << QString(i % 89 + 1, 'x');
        atEdges += QByteArray(i % 89 + 1, 'x') + (i % 3 ? "\r\n" + nuls : i % 2 ? nuls : nul);
    }
    const QByteArray gap = "a\r\n" + QByteArray(600 * 1024, '\0') + "14.12.0000 Feier\r\n";
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"after the last line break",
         "A\r\nC\r\n" + nuls + "14.12.0000 D\r\n",
         {"A", "C", "14.12.0000 D"}},
        {"between, before and after lines",
         nuls + "A" + nuls + QByteArray("B\0\r\n\0C", 6) + nuls,
         {"A", "B", "C"}},
        {"a blank line stays", "A\r\n" + nuls + "\r\nB\n", {"A", "", "B"}},
        {"gap larger than the buffer", gap, {"a", "14.12.0000 Feier"}},
        {"at the buffer's edges", atEdges, atEdgesLines},
        {"UTF-16",
         ByteOrderMark(TextEncoding::Utf16LE) + QByteArray("A\0\0\0\0\0B\0\r\0\n\0", 12),
         {"A", "B"}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Termine.dat");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileAtomic(path, c.bytes);
        const TextFileContent whole = ReadTextFile(path);
        EXPECT_EQ(whole.Lines(), c.lines);
        EXPECT_TRUE(whole.endsWithLineBreak || !c.bytes.endsWith('\0'));
        QStringList judged;
        whole.ForEachLineWhere([](QStringView) { return true; },
                               [&](const TextLine &line) { judged += line.text.toString(); });
        EXPECT_EQ(judged, c.lines);
        const OpenedFile file(path);
        TextFileStream stream(file.Descriptor(), path);
        QStringList streamed;
        ForEachStreamedLineWhere(
            stream, [](QStringView) { return true; },
            [&](const TextLine &line) { streamed += line.text.toString(); },
            [&] { streamed.clear(); });
        EXPECT_EQ(streamed, c.lines);
        EXPECT_EQ(stream.Form().endsWithLineBreak, whole.endsWithLineBreak);
    }
}
