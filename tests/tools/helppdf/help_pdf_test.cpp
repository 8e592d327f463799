// SPDX-License-Identifier: GPL-3.0-or-later
// The help PDF beside the program: generated from the help text, readable, reproducible.
#include "test_files.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the help PDF from two sides. Its text, taken out with pdftotext, must hold the headings
// and two template lines; and the generator, run twice over the help text, must give the same
// bytes both times and the same as the PDF the build left. The tests therefore need the built PDF,
// the built generator and pdftotext.
const QString kPdf = QStringLiteral(WFW_BIN_DIR "/Wiegenfestwacht.pdf");
const QString kTool = QStringLiteral(WFW_BIN_DIR "/../tools/wfw_helppdf");
const QString kHelpText = QStringLiteral(WFW_SOURCE_DIR "/resources/help/HILFETXT.txt");

// The text of a PDF as pdftotext reads it, ligatures resolved.
QString PdfText(const QString &path) {
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    EXPECT_TRUE(pdftotext.waitForFinished(60000));
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    // A font may draw the "fi" of "Konfiguration" as the single character U+FB01; this normal form
    // splits it into two letters, so a search for the plain heading finds it.
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC);
}

TEST(HelpPdf, HoldsTheHeadingsAndTheTemplatesOfTheHelpText) {
    // Checked first, so a missing tool is reported as such and not as a PDF without text.
    ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        << "pdftotext is missing (scripts/setup.sh installs poppler-utils)";
    ASSERT_TRUE(QFile::exists(kPdf)) << "the build puts the help PDF beside the program";
    const QString text = PdfText(kPdf);
    for (const QString &heading :
         {u"Wiegenfestwacht"_s, u"Inhalt"_s, u"1 Sinn und Zweck - eine Selbsteinordnung"_s,
          u"2 Systemvoraussetzungen und Datenbasis"_s, u"3 Installation und Deinstallation"_s,
          u"4 Programmaufruf und Laufzeitmodi"_s, u"5 Erster Start und Konfiguration"_s,
          u"6 Geschlechtsdaten in Outlook"_s, u"7 Geburtstags- und Telefonlisten anlegen"_s,
          u"Zum Schluss"_s, u"Anhang"_s, u"A Der Unterverzeichnisinhalt"_s,
          u"B Die Geburtstagsliste Wiegenfestwacht.dat"_s, u"C Die Terminliste Termine.dat"_s,
          // lines of the two templates, umlauts included
          u"03.05.1980 Frau Erika Fleißig"_s, u"05.03.2007 @10.00 Arzttermin"_s}) {
        // Looks for presence only, not order, and goes on after a miss so that every missing
        // heading is named.
        EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
    }
}

TEST(HelpPdf, IsTheSameOnEveryBuild) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(u"eins.pdf"_s);
    const QString second = dir.filePath(u"zwei.pdf"_s);
    // Two runs under different names: an output name, a time or a random id written into the PDF
    // would make the bytes differ.
    for (const QString &out : {first, second}) {
        QProcess tool;
        tool.start(kTool, {kHelpText, out});
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    const QByteArray bytes = ReadBytes(first);
    // ReadBytes gives nothing for an unreadable file, and two empty results would compare equal
    // below; size and signature rule that out.
    EXPECT_GT(bytes.size(), 10000);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes, ReadBytes(second));
    EXPECT_EQ(bytes, ReadBytes(kPdf)) << "the built PDF is not the one the help text gives";
}

} // namespace
