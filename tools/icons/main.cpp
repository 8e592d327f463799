// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: renders the program's SVG icon as the PNG sizes of the desktop's icon theme.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: wfw_icons icon.svg output-folder size...\n");
        return 2;
    }
    for (const QString &size : arguments.mid(3)) {
        const int pixels = size.toInt();
        QImageReader reader(arguments.at(1), "svg");
        reader.setScaledSize(QSize(pixels, pixels));
        const QImage image = reader.read();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(2)).arg(pixels);
        // The theme looks the icon up by the program's name.
        if (image.isNull() || !QDir().mkpath(folder) ||
            !image.save(folder + QStringLiteral("/wiegenfestwacht.png"), "png")) {
            std::fprintf(stderr, "wfw_icons: %s at %d pixels: %s\n", qPrintable(arguments.at(1)),
                         pixels, qPrintable(reader.errorString()));
            return 1;
        }
    }
    return 0;
}
