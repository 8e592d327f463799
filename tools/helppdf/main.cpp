// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: turns the help text into the help PDF that lies beside the program.
#include "HelpDocument.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The PDF writer stamps the time of writing and a fresh document identifier; a build
// must give the same bytes every time, so both become fixed values of the same length
// (the cross-reference table counts bytes).
QByteArray WithoutVolatileParts(QByteArray pdf) {
    const struct {
        const char *pattern;
        const char *fixed;
    } replacements[] = {
        {R"(D:\d{14})", "D:20261201000000"},
        {R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)", "2026-12-01T00:00:00"},
        {R"(uuid:[0-9a-fA-F-]{36})", "uuid:00000000-0000-4000-8000-000000000000"},
        {R"(<[0-9a-fA-F]{32}>)", "<00000000000000000000000000000000>"},
    };
    for (const auto &r : replacements) {
        const QRegularExpression expression(QString::fromLatin1(r.pattern));
        QString latin = QString::fromLatin1(pdf);
        latin.replace(expression, QString::fromLatin1(r.fixed));
        pdf = latin.toLatin1();
    }
    return pdf;
}

} // namespace

int main(int argc, char **argv) {
    // The same bytes whatever the builder's time zone: the stamp below is written in UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <help text> <help pdf>\n", argv[0]);
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(input.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    wfw::BuildHelpDocument(lines, document);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("Wiegenfestwacht - Hilfe"));
        writer.setCreator(QStringLiteral("Wiegenfestwacht"));
        document.print(&writer);
    }
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) ||
        output.write(WithoutVolatileParts(buffer.data())) < 0 || !output.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
