// SPDX-License-Identifier: GPL-3.0-or-later
// One configuration window per program folder: a second start brings the first to the front.
#include "platform_gui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace wfw {
namespace {

constexpr int kWaitSeconds = 2;
const QByteArray kToFront = "nach vorn\n";

// The socket's address; false when the path does not fit into one.
bool Address(const QByteArray &path, sockaddr_un &address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// The folder for the socket: the runtime folder of the session, which is the user's alone,
// when it is there and short enough for a socket's name.
QByteArray SocketFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime.startsWith('/') && runtime.size() < 60 && ::stat(runtime.constData(), &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0)
        return runtime;
    return QFile::encodeName(QDir::tempPath());
}

// Whether the other end of a connected socket runs as this user.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

struct Socket {
    int fd;
    ~Socket() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

SingleInstance::SingleInstance(const QString &programDir, QObject *parent) : QObject(parent) {
    // Socket names are short: the folder goes in as a hash.
    const QByteArray folder =
        QCryptographicHash::hash(programDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    path_ = SocketFolder() + "/wiegenfestwacht-fenster-" + QByteArray::number(::getuid()) + '-' +
            folder;
}

SingleInstance::~SingleInstance() {
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(path_.constData());
    }
}

bool SingleInstance::HandOverToRunning() {
    sockaddr_un address{};
    if (!Address(path_, address))
        return false;
    const Socket socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0)
        return false;
    // A window too busy to take the call at once gets the time a person would wait, and no
    // longer: the timeout bounds the connecting and the sending.
    const timeval wait{kWaitSeconds, 0};
    if (::setsockopt(socket.fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0 ||
        ::connect(socket.fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return false;
    // Only a window of this user is asked; one of someone else is no window of ours.
    if (!PeerIsThisUser(socket.fd))
        return false;
    return ::send(socket.fd, kToFront.constData(), size_t(kToFront.size()), MSG_NOSIGNAL) ==
           kToFront.size();
}

void SingleInstance::Listen(std::function<void()> toFront) {
    sockaddr_un address{};
    if (listener_ >= 0 || !Address(path_, address))
        return;
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        return;
    const auto bound = [&] {
        return ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    };
    bool ready = bound();
    if (!ready && errno == EADDRINUSE) {
        // Nobody answered: a channel left behind by a window that ended without closing it.
        // Only the user's own socket goes; anything else in its place stays.
        struct stat info {};
        if (::lstat(path_.constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
            info.st_uid == ::getuid() && ::unlink(path_.constData()) == 0)
            ready = bound();
    }
    // Only the user may call.
    if (!ready || ::chmod(path_.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(listener_, 8) != 0) {
        if (ready)
            ::unlink(path_.constData());
        ::close(listener_);
        listener_ = -1;
        return;
    }
    toFront_ = std::move(toFront);
    auto *incoming = new QSocketNotifier(qintptr(listener_), QSocketNotifier::Read, this);
    connect(incoming, &QSocketNotifier::activated, this, &SingleInstance::Accept);
}

void SingleInstance::Accept() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        // The call is read as it comes; the few bytes of "nach vorn" decide, then it ends.
        auto *reading = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        auto received = std::make_shared<QByteArray>();
        connect(reading, &QSocketNotifier::activated, this, [this, fd, reading, received] {
            char buffer[64];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                return;
            if (got > 0)
                received->append(buffer, got);
            const bool decided = got <= 0 || received->size() >= kToFront.size();
            if (!decided)
                return;
            reading->setEnabled(false);
            reading->deleteLater();
            ::close(fd);
            if (received->startsWith(kToFront) && toFront_)
                toFront_();
        });
    }
}

} // namespace wfw
