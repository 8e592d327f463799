// SPDX-License-Identifier: GPL-3.0-or-later
// The user's files on disk: names taken as bytes, whole-file reads, atomic replacement that
// keeps owner, group and mode, an in-place rewrite with a recovery copy, and an advisory
// lock for writers of the same file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// A folder as a message names it: without its trailing separator, and "~" for the home
// folder where it lies under home ("~/.local/share/wiegenfestwacht"); elsewhere, or without
// a home folder (empty or "/"), the full path.
QString FolderForMessage(const QString &folder, const QString &home);

// Whether the name is a regular file (or a link to one).
bool IsRegularFile(const QString &path);

// What a name leads to, for a message that says why it is no file to read.
struct FileKind {
    enum Kind { Missing, Regular, Folder, Pipe, Socket, Device, Other, Unreachable };
    Kind kind = Missing; // of what the name leads to, links followed
    QString linkTarget;  // where a link led, when the name is one
    int error = 0;       // why a name that is there cannot be looked at (Unreachable)
};
FileKind KindOfFile(const QString &path);

// The whole file; throws FileError with a German reason when it cannot be read.
QByteArray ReadFileBytes(const QString &path);

// Up to room of the bytes from offset on, copied into into; 0 at their end.
qsizetype CopyBytesAt(QByteArrayView bytes, qint64 offset, char *into, qsizetype room);

// A file read a piece at a time, from any place and as often as needed, so that a large
// one need not be held whole. One that cannot be read so (a pipe) is read whole when
// opened. Throws FileError with a German reason. A file of more than largest bytes (when
// given) is not read on: it reads as empty, and TooLarge says so.
class PieceReader {
  public:
    explicit PieceReader(const QString &path, qint64 largest = -1);
    ~PieceReader();
    PieceReader(const PieceReader &) = delete;
    PieceReader &operator=(const PieceReader &) = delete;

    // Up to room bytes from offset on; 0 only at the end.
    qsizetype ReadAt(qint64 offset, char *into, qsizetype room) const;
    bool TooLarge() const { return tooLarge_; }
    // The open file to read pieces from; -1 when it was read whole.
    int Descriptor() const { return fd_; }
    // The file's size when it was opened (of one read whole: what was read).
    qint64 Size() const { return fd_ < 0 ? whole_.size() : size_; }
    // All its bytes to its end.
    QByteArray ReadAll() const;

  private:
    QString path_;
    int fd_ = -1;
    qint64 size_ = 0;
    QByteArray whole_;
    bool tooLarge_ = false;
};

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

// Which file a name led to: its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// A file opened for reading where its name leads: the name itself, or, where the user made
// the name a link, the file the link led to then. A later write goes to that file only.
class OpenedFile {
  public:
    // Throws FileError when the file cannot be opened.
    explicit OpenedFile(const QString &path);
    ~OpenedFile();
    OpenedFile(const OpenedFile &) = delete;
    OpenedFile &operator=(const OpenedFile &) = delete;

    int Descriptor() const { return fd_; }
    FileIdentity Identity() const { return identity_; }
    // The name of the file itself, links resolved once.
    QByteArray Target() const { return target_; }

  private:
    int fd_ = -1;
    FileIdentity identity_;
    QByteArray target_;
};

// Rewrites a file in place, keeping the file itself (inode, owner, mode, extended
// attributes, hard links), so that a program that opened it earlier and appends later still
// writes into it. Before the first byte changes, a recovery copy of the old content is
// written and flushed beside it; a rewrite that a crash cut short is undone from it by
// RepairCutRewrite, unless the file was already shortened to its new content. Lines appended
// meanwhile are found by the file's size and kept behind the new content (or the old one).
class InPlaceRewrite {
  public:
    // Opens the target named by path (its resolved name) without following a link, takes
    // the lock and checks that it is the file that was read. Throws FileError ("… bleibt
    // unverändert") when the name leads elsewhere now.
    InPlaceRewrite(const QString &path, const QByteArray &target, const FileIdentity &read);
    // A rewrite that did not finish is undone from the recovery copy.
    ~InPlaceRewrite();
    InPlaceRewrite(const InPlaceRewrite &) = delete;
    InPlaceRewrite &operator=(const InPlaceRewrite &) = delete;

    int Descriptor() const { return fd_; }
    // The file's size when the lock was taken: the content to rewrite.
    qint64 Size() const { return size_; }
    // Writes the recovery copy of the content. Afterwards the old content is read from
    // RecoveryCopy() at RecoveryOffset().
    void SaveRecoveryCopy();
    int RecoveryCopy() const { return journal_; }
    static constexpr qint64 RecoveryOffset() { return kHeaderSize; }
    // The new content, piece by piece; in all no longer than the old one.
    void Write(QByteArrayView bytes);
    // Moves what was appended meanwhile behind the new content, shortens the file and
    // removes the recovery copy. Throws FileError when the file keeps growing.
    void Finish();
    // Without a recovery copy: appends the bytes when the file has not grown meanwhile.
    void AppendIfUnchanged(QByteArrayView bytes);

  private:
    friend void RepairCutRewrite(const QString &path);
    static constexpr qint64 kHeaderSize = 128;
    void Repair(int journal, qint64 journaled, qint64 committedSize);
    void Flush();
    void WriteHeader(qint64 journaled, qint64 committedSize);
    void Restore() noexcept;
    [[noreturn]] void CannotWrite(int error) const;
    QString path_;
    QByteArray name_;        // in the folder
    QByteArray journalName_; // in the folder
    FileIdentity identity_;
    int folder_ = -1;
    int fd_ = -1;
    int journal_ = -1;
    qint64 size_ = 0;
    qint64 journaled_ = 0; // the old content and late appends kept in the recovery copy
    qint64 written_ = 0;
    QByteArray pending_;
    bool truncated_ = false;
    bool finished_ = false;
};

// Undoes an in-place rewrite of the file that a crash cut short (or drops its recovery copy
// when the file was already shortened); nothing when there is none. Throws FileError when it
// cannot.
void RepairCutRewrite(const QString &path);

} // namespace wfw
