// Reading and atomically replacing the user's text files, keeping their encoding.
#pragma once

#include "common/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace wfw {

// A file could not be read or written; what() is a German message for the user.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TextFileContent {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Utf8;
    bool hasByteOrderMark = false;
    QByteArray rawBytes; // the file as it was on disk
    bool endsWithLineBreak = false;
};

// Splits at CR LF, CR or LF; a final line break does not start another line.
QStringList SplitLines(const QString &text);

// Decodes a file's bytes: a byte-order mark decides, else UTF-8 when the bytes are
// valid UTF-8, else Windows-1252.
TextFileContent DecodeTextFile(const QByteArray &bytes);

// Reads a whole text file; throws FileError when it cannot be read.
TextFileContent ReadTextFile(const QString &path);
inline QStringList ReadTextLines(const QString &path) { return ReadTextFile(path).lines; }

// Every line followed by CR LF, encoded as asked; a character the encoding cannot carry
// switches to UTF-8 with byte-order mark so that nothing is lost.
QByteArray EncodeLines(const QStringList &lines, TextEncoding encoding, bool byteOrderMark);

// Replaces the file atomically: a temporary file in the same folder, flushed, renamed
// over the old one. Throws FileError; the old file is then untouched.
void WriteFileAtomic(const QString &path, const QByteArray &bytes);

} // namespace wfw
