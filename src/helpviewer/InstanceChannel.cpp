// Hands a request to the viewer that already runs for this user, or receives such requests.
#include "helpviewer/InstanceChannel.h"

#include <QLocalSocket>
#include <memory>
#include <unistd.h>

namespace wfw {
namespace {

constexpr int kWaitMs = 3000;

QByteArray Encode(const ViewerArguments &request) {
    const QByteArray window =
        request.hostWindow ? QByteArray::number(*request.hostWindow) : QByteArray("0");
    return window + '\n' + request.file.toUtf8() + '\n';
}

std::optional<ViewerArguments> Decode(const QByteArray &bytes) {
    const QList<QByteArray> parts = bytes.split('\n');
    if (parts.size() < 2)
        return std::nullopt;
    ViewerArguments request;
    request.reuseInstance = true;
    bool ok = false;
    const quint32 window = parts[0].toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (window != 0)
        request.hostWindow = window;
    request.file = QString::fromUtf8(parts[1]);
    if (request.file.isEmpty())
        return std::nullopt;
    return request;
}

} // namespace

QString InstanceChannelName() {
    // Tests run their viewers on a channel of their own, apart from the user's viewer.
    const QString own = qEnvironmentVariable("WIEGENFESTWACHT_HILFE_KANAL");
    if (!own.isEmpty())
        return own;
    return QStringLiteral("wiegenfestwacht-hilfe-%1").arg(static_cast<qulonglong>(getuid()));
}

bool HandToRunningInstance(const ViewerArguments &request) {
    QLocalSocket socket;
    socket.connectToServer(InstanceChannelName());
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(Encode(request));
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    // The running viewer answers once it has taken the request.
    return socket.waitForReadyRead(kWaitMs) && socket.readAll().startsWith("ok");
}

InstanceServer::InstanceServer(QObject *parent) : QObject(parent) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

bool InstanceServer::Listen() {
    if (server_.listen(InstanceChannelName()))
        return true;
    // A channel left behind by a viewer that crashed: nobody answers on it.
    QLocalSocket probe;
    probe.connectToServer(InstanceChannelName());
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(InstanceChannelName());
    return server_.listen(InstanceChannelName());
}

void InstanceServer::Accept() {
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (buffer->count('\n') < 2)
                return;
            if (const auto request = Decode(*buffer)) {
                socket->write("ok\n");
                socket->flush();
                emit requestArrived(*request);
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace wfw
