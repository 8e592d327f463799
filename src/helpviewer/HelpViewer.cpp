// The PDF view, shown inside the host window it was given or as a window of its own.
#include "helpviewer/HelpViewer.h"

#include "helpviewer/HostWindow.h"

#include <QCoreApplication>
#include <cstdio>

namespace wfw {
namespace {

// The X server reports the host's changes; a slow look now and then covers any report lost.
constexpr int kWatchMs = 1000;

} // namespace

HelpViewer::HelpViewer() {
    view_.setDocument(&document_);
    view_.setPageMode(QPdfView::PageMode::MultiPage);
    view_.setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_.setWindowTitle(QStringLiteral("Wiegenfestwacht - Hilfe"));
    // Shown inside the main window, the view must not take the keyboard from it.
    view_.setAttribute(Qt::WA_ShowWithoutActivating);
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, &HelpViewer::FollowHost);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool HelpViewer::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (hostId_ != 0 && eventType == "xcb_generic_event_t" && IsHostWindowNews(message, hostId_))
        QMetaObject::invokeMethod(this, &HelpViewer::FollowHost, Qt::QueuedConnection);
    return false;
}

HelpViewer::~HelpViewer() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    // The view's window must not outlive its foreign parent object.
    if (view_.windowHandle() != nullptr)
        view_.windowHandle()->setParent(nullptr);
}

bool HelpViewer::Show(const ViewerArguments &request) {
    // The main window asks again each time its help is shown: the same file in the same
    // window stays where the reader left it.
    if (request.file == file_ && request.hostWindow.value_or(0) == hostId_ && view_.isVisible())
        return true;
    const QPdfDocument::Error error = document_.load(request.file);
    if (error != QPdfDocument::Error::None) {
        std::fprintf(stderr, "wiegenfestwacht-hilfe: %s kann nicht geöffnet werden\n",
                     qPrintable(request.file));
        return false;
    }
    file_ = request.file;
    if (request.hostWindow) {
        return Embed(*request.hostWindow);
    } else if (!view_.isVisible()) {
        view_.resize(820, 1000);
        view_.show();
    }
    return true;
}

bool HelpViewer::Embed(quint32 window) {
    const std::optional<QSize> size = HostWindowSize(window);
    if (!size) {
        std::fprintf(stderr, "wiegenfestwacht-hilfe: Fenster %u gibt es nicht\n", window);
        return false;
    }
    if (window != hostId_) {
        if (hostId_ == 0)
            view_.setWindowFlags(Qt::FramelessWindowHint); // before the native window exists
        view_.winId();
        std::unique_ptr<QWindow> host(QWindow::fromWinId(window));
        view_.windowHandle()->setParent(host.get());
        host_ = std::move(host);
        hostId_ = window;
        WatchHostWindow(window);
    }
    hostSize_ = QSize();
    FollowHost();
    view_.show();
    LeaveKeysToHost(static_cast<quint32>(view_.winId()));
    watch_.start();
    return true;
}

void HelpViewer::FollowHost() {
    const std::optional<QSize> size = HostWindowSize(hostId_);
    if (!size) {
        // The host window is gone, and with it the place to show anything.
        watch_.stop();
        QCoreApplication::exit(0);
        return;
    }
    if (*size == hostSize_)
        return;
    hostSize_ = *size;
    const qreal ratio = view_.devicePixelRatioF() > 0 ? view_.devicePixelRatioF() : 1.0;
    view_.setGeometry(0, 0, qRound(size->width() / ratio), qRound(size->height() / ratio));
}

} // namespace wfw
