// One configuration window per program folder: a second start brings the first to the front.
#include "platform_gui/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <unistd.h>

namespace wfw {
namespace {

constexpr int kWaitMs = 2000;
const QByteArray kToFront = "nach vorn\n";

} // namespace

SingleInstance::SingleInstance(const QString &programDir, QObject *parent) : QObject(parent) {
    // Socket names are short: the folder goes in as a hash.
    const QByteArray folder =
        QCryptographicHash::hash(programDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    name_ = QStringLiteral("wiegenfestwacht-fenster-%1-%2")
                .arg(static_cast<qulonglong>(getuid()))
                .arg(QString::fromLatin1(folder));
}

bool SingleInstance::HandOverToRunning() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(kToFront);
    return socket.waitForBytesWritten(kWaitMs);
}

void SingleInstance::Listen(std::function<void()> toFront) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: a channel left behind by a window that ended without closing it.
    if (!server_.listen(name_)) {
        QLocalServer::removeServer(name_);
        server_.listen(name_);
    }
    connect(&server_, &QLocalServer::newConnection, this, [this, toFront = std::move(toFront)] {
        while (QLocalSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [socket, toFront] {
                if (socket->readAll().startsWith(kToFront))
                    toFront();
            });
        }
    });
}

} // namespace wfw
