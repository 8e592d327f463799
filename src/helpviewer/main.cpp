// The help viewer: shows the help PDF inside the main window's panel, one instance per user.
#include "helpviewer/HelpViewer.h"
#include "helpviewer/InstanceChannel.h"
#include "helpviewer/ViewerArguments.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<wfw::ViewerArguments> request =
        wfw::ParseViewerArguments(arguments, &error);
    if (!request) {
        std::fprintf(
            stderr,
            "wiegenfestwacht-hilfe: %s\n"
            "Aufruf: wiegenfestwacht-hilfe [-reuse-instance] [-plugin <Fenster>] <PDF-Datei>\n",
            qPrintable(error));
        return 2;
    }
    if (request->hostWindow) {
        // Window ids are X11 ones: embedding needs the X11 platform of Qt.
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fprintf(stderr, "wiegenfestwacht-hilfe: -plugin braucht eine X11-Anzeige\n");
            return 1;
        }
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // Qt would take "-plugin" for one of its own options: it gets the program name only.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("wiegenfestwacht-hilfe"));

    if (request->reuseInstance && wfw::HandToRunningInstance(*request))
        return 0;

    wfw::HelpViewer viewer;
    wfw::InstanceServer server;
    if (request->reuseInstance) {
        server.Listen();
        QObject::connect(&server, &wfw::InstanceServer::requestArrived, &viewer,
                         [&viewer](const wfw::ViewerArguments &next) { viewer.Show(next); });
    }
    if (!viewer.Show(*request))
        return 1;
    return app.exec();
}
