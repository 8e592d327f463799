// One configuration window per program folder: a second start brings the first to the front.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <functional>

namespace wfw {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The channel of this user for the program folder (the program's list files).
    explicit SingleInstance(const QString &programDir, QObject *parent = nullptr);

    // True when a window for the same folder runs already and was asked to come to the
    // front; this start then has nothing more to do.
    bool HandOverToRunning();
    // Answers later starts: toFront runs for each of them.
    void Listen(std::function<void()> toFront);

    const QString &ChannelName() const { return name_; }

  private:
    QString name_;
    QLocalServer server_;
};

} // namespace wfw
