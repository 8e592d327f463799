// A stand-in for the main window in the viewer tests: a window with a native panel whose
// X11 window id it prints, as the program passes helpPanel's to the help viewer.
#include <QApplication>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Gastgeber"));
    window.resize(900, 700);
    auto *panel = new QWidget(&window);
    panel->setObjectName(QStringLiteral("helpPanel"));
    panel->setAttribute(Qt::WA_NativeWindow);
    panel->setGeometry(10, 10, 600, 500);
    window.show();
    std::printf("%llu\n", static_cast<unsigned long long>(panel->winId()));
    std::fflush(stdout);
    return app.exec();
}
