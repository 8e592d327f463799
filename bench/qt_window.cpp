// A minimal Qt window program, the floor the configuration window (a main window) and the
// reminder (with "box": a message box) stand on when they are mapped. With "text" the main
// window shows one line of text: the floor of any window with text, which needs the fonts
// of the desktop before it is mapped.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QString title = QStringLiteral("Wiegenfestwacht");
    if (argc > 1 && QByteArray(argv[1]) == "box")
        return QMessageBox(QMessageBox::NoIcon, title, QStringLiteral("Heute: Feier"),
                           QMessageBox::Ok)
            .exec();
    QMainWindow window;
    window.setWindowTitle(title);
    if (argc > 1 && QByteArray(argv[1]) == "text")
        window.setCentralWidget(new QLabel(QStringLiteral("Test und Installation")));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
