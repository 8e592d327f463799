// SPDX-License-Identifier: GPL-3.0-or-later
// The user's files on disk: names taken as bytes, whole-file reads, atomic replacement that
// keeps owner, group and mode, and an advisory lock for writers of the same file.
#include "common/FileSystem.h"

#include "common/TextCodec.h"
#include "common/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wfw {
namespace {

constexpr char16_t kFirstByteChar = 0xDC80; // stands for the byte 0x80
constexpr char16_t kLastByteChar = 0xDCFF;

QString Reason(int error) {
    return SysErrorText(error).trimmed();
}

[[noreturn]] void CannotWrite(const QString &path, int error) {
    throw FileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                        .arg(path, Reason(error))
                        .toStdString());
}

// Repeats a read or write until all size bytes went through: a short count goes on with the
// rest, an interrupted call is repeated, an error or a file that ends first fails.
// transfer(done, rest) moves up to rest bytes from done on.
template <typename Transfer> bool TransferAll(qint64 size, const Transfer &transfer) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t moved = transfer(done, size - done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        done += moved;
    }
    return true;
}

bool WriteAll(int fd, const char *data, qsizetype size) {
    return TransferAll(
        size, [&](qint64 done, qint64 rest) { return ::write(fd, data + done, size_t(rest)); });
}

// The file the name stands for, links followed; the name itself for a new file.
QByteArray RealPath(const QByteArray &name) {
    char resolved[PATH_MAX];
    return ::realpath(name.constData(), resolved) ? QByteArray(resolved) : name;
}

// Closes the file however the reading ends, a failed allocation included.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A temporary file that is removed unless it was renamed into place.
struct TemporaryFile {
    QByteArray name;
    int fd = -1;
    bool placed = false;
    ~TemporaryFile() {
        if (fd >= 0)
            ::close(fd);
        if (!placed && !name.isEmpty())
            ::unlink(name.constData());
    }
};

} // namespace

QByteArray PathBytes(const QString &path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0; // of the run of ordinary characters not yet encoded
    const auto flush = [&](qsizetype end) {
        bytes += QStringView(path).sliced(start, end - start).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        const bool afterHigh = i > 0 && path.at(i - 1).isHighSurrogate();
        if (c < kFirstByteChar || c > kLastByteChar || afterHigh)
            continue;
        flush(i);
        bytes += char(c - kFirstByteChar + 0x80);
        start = i + 1;
    }
    flush(path.size());
    return bytes;
}

QString PathFromBytes(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const int length = Utf8SequenceLength(p + i, n - i);
        if (length == 0) {
            path += QChar(char16_t(kFirstByteChar + p[i] - 0x80));
            ++i;
            continue;
        }
        path += QString::fromUtf8(reinterpret_cast<const char *>(p + i), length);
        i += length;
    }
    return path;
}

QString FolderForMessage(const QString &folder, const QString &home) {
    const auto withoutSeparator = [](QString path) {
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    };
    const QString shown = withoutSeparator(folder);
    const QString homeFolder = withoutSeparator(home);
    if (homeFolder.isEmpty() || homeFolder == QStringLiteral("/"))
        return shown;
    if (shown == homeFolder)
        return QStringLiteral("~");
    if (shown.startsWith(homeFolder + QLatin1Char('/')))
        return QLatin1Char('~') + shown.mid(homeFolder.size());
    return shown;
}

bool IsRegularFile(const QString &path) {
    struct stat info {};
    return ::stat(PathBytes(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

FileKind KindOfFile(const QString &path) {
    const QByteArray name = PathBytes(path);
    FileKind result;
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        // A name in a folder that cannot be searched is not known to be missing.
        if (errno != ENOENT && errno != ENOTDIR) {
            result.kind = FileKind::Unreachable;
            result.error = errno;
        }
        return result;
    }
    if (S_ISLNK(info.st_mode)) {
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t got = ::readlink(name.constData(), target.data(), size_t(target.size()));
        result.linkTarget = PathFromBytes(QByteArrayView(target).first(got > 0 ? got : 0));
        if (::stat(name.constData(), &info) != 0) {
            // A link that leads nowhere; one that goes round in a circle cannot be followed.
            if (errno != ENOENT && errno != ENOTDIR) {
                result.kind = FileKind::Unreachable;
                result.error = errno;
            }
            return result;
        }
    }
    if (S_ISREG(info.st_mode))
        result.kind = FileKind::Regular;
    else if (S_ISDIR(info.st_mode))
        result.kind = FileKind::Folder;
    else if (S_ISFIFO(info.st_mode))
        result.kind = FileKind::Pipe;
    else if (S_ISSOCK(info.st_mode))
        result.kind = FileKind::Socket;
    else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        result.kind = FileKind::Device;
    else
        result.kind = FileKind::Other;
    return result;
}

namespace {

// The whole file, or (past largest bytes, when given) nothing with tooLarge set.
QByteArray ReadWholeFile(const QString &path, qint64 largest, bool *tooLarge) {
    const OpenFile file{::open(PathBytes(path).constData(), O_RDONLY | O_CLOEXEC)};
    int error = errno;
    QByteArray bytes;
    if (file.fd >= 0) {
        struct stat info {};
        if (::fstat(file.fd, &info) == 0 && info.st_size > 0 &&
            (largest < 0 || info.st_size <= largest))
            bytes.reserve(qsizetype(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = errno;
                break;
            }
            if (got == 0)
                return bytes;
            if (largest >= 0 && bytes.size() + got > largest) {
                *tooLarge = true;
                return {};
            }
            bytes.append(buffer, qsizetype(got));
        }
    }
    throw FileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                        .arg(path, Reason(error))
                        .toStdString());
}

} // namespace

QByteArray ReadFileBytes(const QString &path) {
    return ReadWholeFile(path, -1, nullptr);
}

bool WriteFileAtomic(const QString &path, const QByteArray &bytes,
                     const std::function<bool()> &stillSame) {
    const QByteArray target = RealPath(PathBytes(path));
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    const qsizetype slash = target.lastIndexOf('/');
    TemporaryFile temporary;
    temporary.name = (slash < 0 ? QByteArray() : target.left(slash + 1)) + '.' +
                     target.mid(slash + 1) + ".XXXXXX";
    temporary.fd = ::mkostemp(temporary.name.data(), O_CLOEXEC);
    if (temporary.fd < 0) {
        const int error = errno;
        temporary.name.clear();
        CannotWrite(path, error);
    }
    if (!WriteAll(temporary.fd, bytes.constData(), bytes.size()))
        CannotWrite(path, errno);
    if (existed) {
        // The replacement belongs to whom the file belonged, with its rights; where it
        // cannot, the file stays as it is rather than change hands.
        struct stat fresh {};
        if (::fstat(temporary.fd, &fresh) != 0)
            CannotWrite(path, errno);
        if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
            ::fchown(temporary.fd, old.st_uid, old.st_gid) != 0)
            throw FileError(QStringLiteral("Die Datei %1 bleibt unverändert: Sie gehört einem "
                                           "anderen Benutzer oder einer anderen Gruppe, und "
                                           "eine neue Fassung könnte ihr nicht mehr gehören.")
                                .arg(path)
                                .toStdString());
        if (::fchmod(temporary.fd, old.st_mode & 07777) != 0)
            CannotWrite(path, errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(temporary.fd, 0666 & ~mask) != 0)
            CannotWrite(path, errno);
    }
    // A full disk may only show when the data reaches it.
    if (::fsync(temporary.fd) != 0)
        CannotWrite(path, errno);
    const int fd = temporary.fd;
    temporary.fd = -1;
    if (::close(fd) != 0)
        CannotWrite(path, errno);
    if (stillSame && !stillSame())
        return false;
    if (::rename(temporary.name.constData(), target.constData()) != 0)
        CannotWrite(path, errno);
    temporary.placed = true;
    // The new name lasts through a crash once the folder is on disk.
    const int folder = ::open(slash < 0 ? "." : target.left(slash + 1).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

FileLock::FileLock(const QString &path) {
    const QByteArray name = PathBytes(path);
    // The file may be replaced while we wait: the lock counts only on the file the name
    // stands for once we hold it.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        struct stat held {
        }, now{};
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(name.constData(), &now) == 0 &&
            held.st_dev == now.st_dev && held.st_ino == now.st_ino) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing releases the lock
}

FileLook::FileLook(const QString &path) {
    fd_ = ::open(PathBytes(path).constData(), O_RDONLY | O_CLOEXEC);
}

FileLook::~FileLook() {
    if (fd_ >= 0)
        ::close(fd_);
}

QByteArray FileLook::BytesFrom(qsizetype size) const {
    QByteArray bytes;
    if (fd_ < 0)
        return bytes;
    char buffer[65536];
    off_t offset = off_t(size);
    for (;;) {
        const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return bytes;
        bytes.append(buffer, qsizetype(got));
        offset += got;
    }
}

bool FileLook::Holds(const QByteArray &bytes) const {
    struct stat info {};
    return fd_ >= 0 && ::fstat(fd_, &info) == 0 && info.st_size == bytes.size() &&
           BytesFrom(0) == bytes;
}

void AppendToFile(const QString &path, const QByteArray &bytes) {
    const int fd = ::open(PathBytes(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        CannotWrite(path, errno);
    const bool written = WriteAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written)
        CannotWrite(path, written ? errno : error);
}

} // namespace wfw

namespace wfw {
namespace {

// Pieces of this size go through memory when a file's bytes are copied or moved.
constexpr qsizetype kCopyPiece = 256 * 1024;

// A test stops the rewrite at a chosen step with SIGKILL, to check the repair after it.
void Step() {
    static const int stopAt = qEnvironmentVariableIntValue("WFW_REWRITE_STOP_AT_STEP");
    static int step = 0;
    if (stopAt > 0 && ++step == stopAt)
        ::raise(SIGKILL);
}

FileIdentity IdentityOf(const struct stat &info) {
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

[[noreturn]] void CannotRead(const QString &path, int error) {
    throw FileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                        .arg(path, Reason(error))
                        .toStdString());
}

[[noreturn]] void Moved(const QString &path) {
    throw FileError(QStringLiteral("Die Datei %1 bleibt unverändert: An ihrem Platz steht "
                                   "inzwischen eine andere Datei oder eine Verknüpfung.")
                        .arg(path)
                        .toStdString());
}

bool PreadAll(int fd, char *data, qint64 size, qint64 offset) {
    return TransferAll(size, [&](qint64 done, qint64 rest) {
        return ::pread(fd, data + done, size_t(rest), off_t(offset + done));
    });
}

bool PwriteAll(int fd, const char *data, qint64 size, qint64 offset) {
    return TransferAll(size, [&](qint64 done, qint64 rest) {
        return ::pwrite(fd, data + done, size_t(rest), off_t(offset + done));
    });
}

// Copies size bytes from one place to another, front to back (also within one file when
// the bytes move towards its start).
bool CopyBytes(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size) {
    QByteArray piece(qsizetype(std::min<qint64>(size, kCopyPiece)), Qt::Uninitialized);
    while (size > 0) {
        const qint64 n = std::min<qint64>(size, piece.size());
        if (!PreadAll(from, piece.data(), n, fromOffset) ||
            !PwriteAll(to, piece.constData(), n, toOffset))
            return false;
        Step();
        fromOffset += n;
        toOffset += n;
        size -= n;
    }
    return true;
}

// The folder and the name in it of a resolved file name.
std::pair<QByteArray, QByteArray> SplitName(const QByteArray &target) {
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0)
        return {".", target};
    return {slash == 0 ? QByteArray("/") : target.left(slash), target.mid(slash + 1)};
}

QByteArray RecoveryName(const QByteArray &name) {
    return '.' + name + ".wiederherstellen";
}

// The name itself, or the file a link the user made leads to.
QByteArray ResolvedTarget(const QByteArray &name) {
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode))
        return RealPath(name);
    return name;
}

// A recovery copy is followed only when it comes from whoever may write the file.
bool TrustedCopy(const struct stat &copy, const struct stat &file) {
    const bool writer =
        copy.st_uid == 0 || copy.st_uid == ::geteuid() || copy.st_uid == file.st_uid;
    return S_ISREG(copy.st_mode) && writer && (copy.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

struct RecoveryHeader {
    FileIdentity file;
    qint64 journaled = -1;     // bytes of the old content kept; -1 while the copy is written
    qint64 committedSize = -1; // the new content's size once complete; -1 before
};

QByteArray HeaderText(const RecoveryHeader &header, qint64 size) {
    QByteArray text =
        "wiegenfestwacht-wiederherstellen 1 " + QByteArray::number(header.file.device) + ' ' +
        QByteArray::number(header.file.inode) + ' ' + QByteArray::number(header.journaled) + ' ' +
        QByteArray::number(header.committedSize) + '\n';
    return text.leftJustified(qsizetype(size), ' ', true);
}

std::optional<RecoveryHeader> ReadHeader(int fd, qint64 size) {
    QByteArray text(qsizetype(size), Qt::Uninitialized);
    if (!PreadAll(fd, text.data(), size, 0))
        return std::nullopt;
    const QList<QByteArray> fields = text.simplified().split(' ');
    if (fields.size() != 6 || fields[0] != "wiegenfestwacht-wiederherstellen" || fields[1] != "1")
        return std::nullopt;
    bool ok[4] = {};
    RecoveryHeader header;
    header.file = {fields[2].toULongLong(&ok[0]), fields[3].toULongLong(&ok[1])};
    header.journaled = fields[4].toLongLong(&ok[2]);
    header.committedSize = fields[5].toLongLong(&ok[3]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3]))
        return std::nullopt;
    return header;
}

void CloseIfOpen(int &fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

PieceReader::PieceReader(const QString &path, qint64 largest) : path_(path) {
    fd_ = ::open(PathBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        CannotRead(path, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        CloseIfOpen(fd_);
        whole_ = ReadWholeFile(path, largest, &tooLarge_);
    } else if (largest >= 0 && info.st_size > largest) {
        CloseIfOpen(fd_);
        tooLarge_ = true;
    } else {
        size_ = qint64(info.st_size);
    }
}

QByteArray PieceReader::ReadAll() const {
    if (fd_ < 0)
        return whole_;
    // The size is the first guess only: a file of the kernel's says 0 and has more.
    QByteArray bytes(qsizetype(size_) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const qsizetype got = ReadAt(filled, bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

PieceReader::~PieceReader() {
    CloseIfOpen(fd_);
}

qsizetype CopyBytesAt(QByteArrayView bytes, qint64 offset, char *into, qsizetype room) {
    if (offset >= bytes.size())
        return 0;
    const qsizetype size = std::min(room, bytes.size() - qsizetype(offset));
    std::memcpy(into, bytes.data() + offset, size_t(size));
    return size;
}

qsizetype PieceReader::ReadAt(qint64 offset, char *into, qsizetype room) const {
    if (fd_ < 0)
        return CopyBytesAt(whole_, offset, into, room);
    for (;;) {
        const ssize_t got = ::pread(fd_, into, size_t(room), off_t(offset));
        if (got >= 0)
            return qsizetype(got);
        if (errno != EINTR)
            CannotRead(path_, errno);
    }
}

OpenedFile::OpenedFile(const QString &path) {
    const QByteArray name = PathBytes(path);
    target_ = name;
    fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ < 0 && errno == ELOOP) {
        // A link the user made (or root): the file it leads to now is the one read and
        // purged. A link of someone else, who may write the folder, is not followed.
        struct stat link {};
        if (::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode) ||
            (link.st_uid != ::geteuid() && link.st_uid != 0))
            throw FileError(QStringLiteral("Die Datei %1 wird nicht gelesen: Sie ist eine "
                                           "Verknüpfung, die ein anderer Benutzer angelegt hat.")
                                .arg(path)
                                .toStdString());
        target_ = RealPath(name);
        fd_ = ::open(target_.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd_ < 0)
        CannotRead(path, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        CloseIfOpen(fd_);
        CannotRead(path, error);
    }
    identity_ = IdentityOf(info);
}

OpenedFile::~OpenedFile() {
    CloseIfOpen(fd_);
}

InPlaceRewrite::InPlaceRewrite(const QString &path, const QByteArray &target,
                               const FileIdentity &read)
    : path_(path), identity_(read) {
    const auto [folder, name] = SplitName(target);
    name_ = name;
    journalName_ = RecoveryName(name);
    try {
        folder_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0)
            CannotWrite(errno);
        fd_ = ::openat(folder_, name_.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0 && (errno == ELOOP || errno == ENOENT))
            Moved(path_);
        if (fd_ < 0)
            CannotWrite(errno);
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || IdentityOf(info) != read)
            Moved(path_);
        int locked;
        do {
            locked = ::flock(fd_, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        // The window's editor may have put a new file in its place while we waited.
        struct stat now {};
        if (locked != 0 || ::fstatat(folder_, name_.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            IdentityOf(now) != read || ::fstat(fd_, &info) != 0)
            Moved(path_);
        size_ = qint64(info.st_size);
    } catch (...) {
        CloseIfOpen(fd_);
        CloseIfOpen(folder_);
        throw;
    }
}

InPlaceRewrite::~InPlaceRewrite() {
    if (journal_ >= 0 && !finished_) {
        if (!truncated_)
            Restore();
        else if (::unlinkat(folder_, journalName_.constData(), 0) == 0)
            ::fsync(folder_);
    }
    CloseIfOpen(journal_);
    CloseIfOpen(fd_); // closing releases the lock
    CloseIfOpen(folder_);
}

void InPlaceRewrite::CannotWrite(int error) const {
    wfw::CannotWrite(path_, error);
}

void InPlaceRewrite::WriteHeader(qint64 journaled, qint64 committedSize) {
    const QByteArray header = HeaderText({identity_, journaled, committedSize}, kHeaderSize);
    if (!PwriteAll(journal_, header.constData(), header.size(), 0) || ::fsync(journal_) != 0)
        CannotWrite(errno);
    Step();
}

void InPlaceRewrite::SaveRecoveryCopy() {
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        CannotWrite(errno);
    // Without a name until it is complete, where the file system allows: a crash leaves
    // nothing behind then.
    QByteArray temporary;
    int copy = ::openat(folder_, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    const bool unnamed = copy >= 0;
    for (int attempt = 0; copy < 0; ++attempt) {
        temporary =
            journalName_ + '.' + QByteArray::number(::getpid()) + '.' + QByteArray::number(attempt);
        copy = ::openat(folder_, temporary.constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (copy < 0 && (errno != EEXIST || attempt > 100))
            CannotWrite(errno);
    }
    int previous = journal_;
    journal_ = copy;
    const auto drop = [&] {
        if (!temporary.isEmpty())
            ::unlinkat(folder_, temporary.constData(), 0);
        ::close(journal_);
        journal_ = previous;
    };
    // Readable as the file is, written by no one else; root hands it to the file's owner.
    if (::geteuid() == 0 && ::fchown(journal_, info.st_uid, info.st_gid) != 0) {
        // A file system that keeps no owners: the copy stays root's, readable as the file
        // is, which is all a repair from it needs.
    }
    (void)::fchmod(journal_, info.st_mode & 0644);
    const QByteArray header = HeaderText({identity_, -1, -1}, kHeaderSize);
    if (!PwriteAll(journal_, header.constData(), header.size(), 0) ||
        !CopyBytes(fd_, 0, journal_, kHeaderSize, size_)) {
        const int error = errno;
        drop();
        CannotWrite(error);
    }
    try {
        WriteHeader(size_, -1);
    } catch (...) {
        drop();
        throw;
    }
    for (int attempt = 0; unnamed && temporary.isEmpty(); ++attempt) {
        const QByteArray name =
            journalName_ + '.' + QByteArray::number(::getpid()) + '.' + QByteArray::number(attempt);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(journal_);
        if (::linkat(AT_FDCWD, self.constData(), folder_, name.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            temporary = name;
        } else if (errno != EEXIST || attempt > 100) {
            const int error = errno;
            drop();
            CannotWrite(error);
        }
    }
    if (::renameat(folder_, temporary.constData(), folder_, journalName_.constData()) != 0) {
        const int error = errno;
        drop();
        CannotWrite(error);
    }
    CloseIfOpen(previous);
    ::fsync(folder_);
    Step();
    journaled_ = size_;
    written_ = 0;
}

void InPlaceRewrite::Write(QByteArrayView bytes) {
    pending_.append(bytes);
    if (pending_.size() >= kCopyPiece)
        Flush();
}

void InPlaceRewrite::Flush() {
    if (pending_.isEmpty())
        return;
    if (journal_ < 0 || written_ + pending_.size() > size_)
        CannotWrite(EINVAL); // the new content never outgrows the old one
    if (!PwriteAll(fd_, pending_.constData(), pending_.size(), written_))
        CannotWrite(errno);
    Step();
    written_ += pending_.size();
    pending_.clear();
}

void InPlaceRewrite::Finish() {
    Flush();
    qint64 end = written_; // of the new content and the late appends behind it
    for (int attempt = 0; attempt < 50; ++attempt) {
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            CannotWrite(errno);
        const qint64 size = qint64(info.st_size);
        if (size > journaled_) {
            // Appended meanwhile: first into the recovery copy, as the move may overwrite them.
            if (!CopyBytes(fd_, journaled_, journal_, kHeaderSize + journaled_, size - journaled_))
                CannotWrite(errno);
            const qint64 from = journaled_;
            WriteHeader(size, -1);
            journaled_ = size;
            if (!CopyBytes(fd_, from, fd_, end, size - from))
                CannotWrite(errno);
            end += size - from;
        }
        // The rest of the old content becomes zeros: a repair tells by them that the file
        // was not yet shortened.
        const QByteArray zeros(qsizetype(std::min<qint64>(journaled_ - end, kCopyPiece)), '\0');
        for (qint64 at = end; at < journaled_; at += zeros.size())
            if (!PwriteAll(fd_, zeros.constData(), std::min<qint64>(zeros.size(), journaled_ - at),
                           at))
                CannotWrite(errno);
        if (::fsync(fd_) != 0)
            CannotWrite(errno);
        Step();
        WriteHeader(journaled_, end); // complete: a repair now finishes rather than undoes
        if (::fstat(fd_, &info) != 0)
            CannotWrite(errno);
        if (qint64(info.st_size) == journaled_) {
            if (::ftruncate(fd_, off_t(end)) != 0)
                CannotWrite(errno);
            truncated_ = true;
            Step();
            ::fsync(fd_);
            if (::unlinkat(folder_, journalName_.constData(), 0) != 0)
                CannotWrite(errno);
            ::fsync(folder_);
            finished_ = true;
            return;
        }
        WriteHeader(journaled_, -1); // more was appended: move that too
    }
    throw FileError(QStringLiteral("Die Datei %1 wird gerade von einem anderen Programm "
                                   "verlängert; abgelaufene Termine bleiben diesmal stehen.")
                        .arg(path_)
                        .toStdString());
}

void InPlaceRewrite::Restore() noexcept {
    if (CopyBytes(journal_, kHeaderSize, fd_, 0, journaled_) && ::fsync(fd_) == 0 &&
        ::unlinkat(folder_, journalName_.constData(), 0) == 0)
        ::fsync(folder_);
    // Otherwise the copy stays for the repair at the next start.
}

void InPlaceRewrite::AppendIfUnchanged(QByteArrayView bytes) {
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        CannotWrite(errno);
    if (qint64(info.st_size) != size_)
        return; // appended meanwhile: the last line has its end now
    if (!PwriteAll(fd_, bytes.data(), bytes.size(), size_) || ::fsync(fd_) != 0)
        CannotWrite(errno);
}

void InPlaceRewrite::Repair(int journal, qint64 journaled, qint64 committedSize) {
    journal_ = journal;
    journaled_ = journaled;
    bool restore = committedSize < 0;
    if (!restore) {
        bool shortened = size_ < journaled_;
        QByteArray zeros(qsizetype(std::min<qint64>(journaled_ - committedSize, kCopyPiece)),
                         Qt::Uninitialized);
        for (qint64 at = committedSize; !shortened && at < journaled_; at += zeros.size()) {
            const qint64 n = std::min<qint64>(zeros.size(), journaled_ - at);
            if (!PreadAll(fd_, zeros.data(), n, at))
                CannotWrite(errno);
            shortened = std::any_of(zeros.begin(), zeros.begin() + n, [](char c) { return c; });
        }
        if (!shortened) {
            // Complete but not yet shortened: undone like a rewrite cut short earlier (the
            // next purge makes the new content again). The copy says so first: moving the
            // new content's tail over the zeros would leave a repair cut short in turn
            // unable to tell the new content from the old, and zeros in the user's file.
            WriteHeader(journaled_, -1);
            restore = true;
        }
    }
    if (restore) {
        // The old content comes back, and what was appended behind it stays.
        if (!CopyBytes(journal_, kHeaderSize, fd_, 0, journaled_) || ::fsync(fd_) != 0)
            CannotWrite(errno);
    }
    if (::unlinkat(folder_, journalName_.constData(), 0) != 0)
        CannotWrite(errno);
    ::fsync(folder_);
    finished_ = true;
}

void RepairCutRewrite(const QString &path) {
    const QByteArray target = ResolvedTarget(PathBytes(path));
    const auto [folder, name] = SplitName(target);
    const QByteArray copyName = folder + '/' + RecoveryName(name);
    const auto openCopy = [&](struct stat &info) -> std::pair<int, std::optional<RecoveryHeader>> {
        const int copy = ::open(copyName.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (copy < 0)
            return {-1, std::nullopt};
        if (::fstat(copy, &info) != 0) {
            ::close(copy);
            return {-1, std::nullopt};
        }
        return {copy, ReadHeader(copy, InPlaceRewrite::kHeaderSize)};
    };
    struct stat copyInfo {};
    auto [copy, header] = openCopy(copyInfo);
    if (copy < 0)
        return;
    ::close(copy);
    struct stat fileInfo {};
    // A copy for another file (the name was given to a new file since) or from someone who
    // may not write the file is left alone; the next rewrite replaces it.
    if (!header || ::stat(target.constData(), &fileInfo) != 0 ||
        IdentityOf(fileInfo) != header->file || !TrustedCopy(copyInfo, fileInfo))
        return;
    InPlaceRewrite rewrite(path, target, header->file);
    // Under the lock: another start may have repaired it meanwhile.
    std::tie(copy, header) = openCopy(copyInfo);
    if (copy < 0)
        return;
    if (!header || header->file != rewrite.identity_ || !TrustedCopy(copyInfo, fileInfo)) {
        ::close(copy);
        return;
    }
    if (header->journaled < 0) {
        // Cut short while the copy was written: the file was not touched yet.
        ::close(copy);
        if (::unlinkat(rewrite.folder_, rewrite.journalName_.constData(), 0) == 0)
            ::fsync(rewrite.folder_);
        return;
    }
    rewrite.Repair(copy, header->journaled, header->committedSize);
}

} // namespace wfw
