// The user's files on disk: names taken as bytes, whole-file reads, atomic replacement that
// keeps owner, group and mode, and an advisory lock for writers of the same file.
#include "common/FileSystem.h"

#include "common/TextCodec.h"
#include "common/TextHelpers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

bool WriteAll(int fd, const char *data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The file the name stands for, links followed; the name itself for a new file.
QByteArray RealPath(const QByteArray &name) {
    char resolved[PATH_MAX];
    return ::realpath(name.constData(), resolved) ? QByteArray(resolved) : name;
}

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

bool IsRegularFile(const QString &path) {
    struct stat info {};
    return ::stat(PathBytes(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QByteArray ReadFileBytes(const QString &path) {
    const int fd = ::open(PathBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    int error = errno;
    QByteArray bytes;
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > 0)
            bytes.reserve(qsizetype(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = errno;
                break;
            }
            if (got == 0) {
                ::close(fd);
                return bytes;
            }
            bytes.append(buffer, qsizetype(got));
        }
        ::close(fd);
    }
    throw FileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                        .arg(path, Reason(error))
                        .toStdString());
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
