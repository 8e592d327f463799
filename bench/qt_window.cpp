// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal Qt window program, the floor the configuration window (a main window) and the
// reminder (with "box": a message box) stand on when they are mapped. With "text" the main
// window shows one line of text: the floor of any window with text, which needs the fonts
// of the desktop before it is mapped. A size after it ("text 1413x854") makes the window as
// large as the configuration window: a larger window has more to fill before it shows.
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
    QSize size(800, 600);
    if (argc > 2) {
        const QList<QByteArray> parts = QByteArray(argv[2]).split('x');
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    window.resize(size);
    window.show();
    return QApplication::exec();
}
