// The PDF view, shown inside the host window it was given or as a window of its own.
#pragma once

#include "helpviewer/ViewerArguments.h"

#include <QAbstractNativeEventFilter>
#include <QPdfDocument>
#include <QPdfView>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace wfw {

class HelpViewer : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    HelpViewer();
    ~HelpViewer() override;

    // Shows the file, in the request's host window if it names one. False when the file
    // cannot be opened.
    bool Show(const ViewerArguments &request);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

  private:
    bool Embed(quint32 window);
    void FollowHost();

    QPdfDocument document_;
    QPdfView view_;
    std::unique_ptr<QWindow> host_;
    QString file_;
    quint32 hostId_ = 0;
    QSize hostSize_;
    QTimer watch_;
};

} // namespace wfw
