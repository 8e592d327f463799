// SPDX-License-Identifier: GPL-3.0-or-later
// One configuration window per program folder: a second start brings the first to the front.
#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>

namespace wfw {

// The channel is a local socket of the user's own, in the user's runtime folder (in the
// temporary folder where the session has none); plain system calls rather than Qt's network
// library, which would load Kerberos and more before the window is painted.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The channel of this user for the program folder (the program's list files).
    explicit SingleInstance(const QString &programDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when a window for the same folder runs already and was asked to come to the
    // front; this start then has nothing more to do.
    bool HandOverToRunning();
    // Answers later starts: toFront runs for each of them.
    void Listen(std::function<void()> toFront);

    // Where the channel's socket lies.
    const QByteArray &SocketPath() const { return path_; }

  private:
    void Accept();

    QByteArray path_;
    int listener_ = -1;
    std::function<void()> toFront_;
};

} // namespace wfw
