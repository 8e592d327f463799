// Tests over the desktop's address book service on their private bus (on_eds_bus.sh): its
// system address book and calendar filled and read back with eds_fill.
#pragma once

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// Runs eds_fill (contacts FILE..., events FILE..., card UID); its standard output.
inline QString EdsFill(const QStringList &arguments) {
    QProcess fill;
    fill.start(QStringLiteral(WFW_BIN_DIR "/eds_fill"), arguments);
    EXPECT_TRUE(fill.waitForFinished(60000));
    EXPECT_EQ(fill.exitCode(), 0) << fill.readAllStandardError().toStdString();
    return QString::fromUtf8(fill.readAllStandardOutput());
}

// A contact's lines as the service stores it, without the revision stamp every write renews.
inline QStringList EdsCardLines(const QString &uid) {
    QStringList lines = EdsFill({QStringLiteral("card"), uid}).split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("REV:")); });
    return lines;
}
