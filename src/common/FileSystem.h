// The user's files on disk: names taken as bytes, whole-file reads, atomic replacement that
// keeps owner, group and mode, and an advisory lock for writers of the same file.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

namespace wfw {

// A file could not be read or written; what() is a German message for the user.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file name as the system takes it: UTF-8, except that the characters U+DC80 to U+DCFF
// stand for the bytes 0x80 to 0xFF of a name that is no valid UTF-8.
QByteArray PathBytes(const QString &path);
// The name of such bytes: their UTF-8, each byte that is none as U+DC80 + byte.
QString PathFromBytes(QByteArrayView bytes);

// Whether the name is a regular file (or a link to one).
bool IsRegularFile(const QString &path);

// The whole file; throws FileError with a German reason when it cannot be read.
QByteArray ReadFileBytes(const QString &path);

// Replaces the file atomically: a temporary file in the same folder, written and synced,
// given the old file's owner, group and mode, renamed over the old one. Just before the
// rename, stillSame (when given) says whether the old file is still the one the new
// content was made from; if not, nothing is replaced and the result is false. Throws
// FileError; the old file is then untouched: also when the new file could not get the old
// one's owner or group.
bool WriteFileAtomic(const QString &path, const QByteArray &bytes,
                     const std::function<bool()> &stillSame = {});

// An exclusive advisory lock on a file, held while the object lives; every writer of the
// program's list files takes it. Waits for the lock. No lock when the file does not exist.
class FileLock {
  public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

  private:
    int fd_ = -1;
};

// A look at a file that keeps that file open: whether it holds given bytes, and later what
// was appended to it since, also after another file has taken its name (a replacement
// renamed over it). No file: it holds nothing and nothing is appended.
class FileLook {
  public:
    explicit FileLook(const QString &path);
    ~FileLook();
    FileLook(const FileLook &) = delete;
    FileLook &operator=(const FileLook &) = delete;

    bool Holds(const QByteArray &bytes) const;
    // The bytes behind the first size bytes, as they stand now.
    QByteArray BytesFrom(qsizetype size) const;

  private:
    int fd_ = -1;
};

// Appends the bytes to the file; throws FileError with a German reason.
void AppendToFile(const QString &path, const QByteArray &bytes);

} // namespace wfw
