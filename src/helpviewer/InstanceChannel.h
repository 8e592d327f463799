// Hands a request to the viewer that already runs for this user, or receives such requests.
#pragma once

#include "helpviewer/ViewerArguments.h"

#include <QLocalServer>
#include <QObject>

namespace wfw {

// The per-user name of the channel.
QString InstanceChannelName();

// Gives the file and host window to a running viewer; false when none answers.
bool HandToRunningInstance(const ViewerArguments &request);

// The running viewer's side: announces every request that a later start hands over.
class InstanceServer : public QObject {
    Q_OBJECT
  public:
    explicit InstanceServer(QObject *parent = nullptr);
    // False when the channel cannot be opened (the viewer then simply runs alone).
    bool Listen();

  signals:
    void requestArrived(const wfw::ViewerArguments &request);

  private:
    void Accept();
    QLocalServer server_;
};

} // namespace wfw
