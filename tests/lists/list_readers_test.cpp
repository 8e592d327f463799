// SPDX-License-Identifier: GPL-3.0-or-later
// The expected lists read by real readers: every .tex compiles with pdflatex and its PDF
// holds every name; every .rtf gives every name through unrtf and through our own RTF
// reader, and both readers give the same text.
#include "list_test_support.h"

#include "common/TextFile.h"
#include "lists/BirthdayList.h"
#include "lists/PhoneList.h"
#include "sources/ListFiles.h"
#include "ui/rtf/RtfReader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <tuple>

namespace wfw::listtest {
namespace {

// Runs a program in a folder; its standard output, or a failure with what it said.
QByteArray RunTool(const QString &program, const QStringList &arguments, const QString &folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    const QByteArray output = process.readAllStandardOutput();
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << ' ' << arguments.join(' ').toStdString() << '\n'
        << output.right(3000).toStdString() << process.readAllStandardError().toStdString();
    return output;
}

// The text of a LaTeX list in the folder as pdflatex sets it and pdftotext reads it back.
QString TexListText(const QString &file, const QString &folder) {
    RunTool(QStringLiteral("pdflatex"),
            {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), file},
            folder);
    const QString pdf =
        QDir(folder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
    EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    return QString::fromUtf8(RunTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, folder));
}

// Text with every run of blanks, tabs, line breaks and no-break spaces made one blank, and
// ligatures split again, so that texts compare as the reader sees the words.
QString Words(const QString &text) {
    static const QRegularExpression space(QStringLiteral("[\\s\\x{00A0}]+"));
    return text.normalized(QString::NormalizationForm_KC)
        .replace(space, QStringLiteral(" "))
        .trimmed();
}

// What a list must show of its case: the birthday entries that stay after removing those
// equal but for case, or every value of every contact (the addresses in lists with them).
QStringList Names(const QString &caseFolder, const QString &listFile) {
    QStringList names;
    if (caseFolder.startsWith(kBirthdayCases)) {
        const QStringList entries =
            BirthdayEntries(ReadTextLines(caseFolder + QStringLiteral("/Wiegenfestwacht.dat")));
        for (const QString &entry : OrderBirthdayEntries(entries))
            names << Words(entry);
        return names;
    }
    ListFolder lists;
    lists.SetContacts(caseFolder + QStringLiteral("/kontakte.vcf"));
    const bool withEmail = listFile.contains(QStringLiteral(".email."));
    for (const PhoneContact &c : ReadPhoneContacts(withEmail, kToday)) {
        for (const QString &value :
             {c.lastName, c.firstName, c.homePhone, c.businessPhone, c.mobilePhone, c.email})
            if (!value.isEmpty())
                names << Words(value);
    }
    return names;
}

void ExpectEveryName(const QString &shown, const QStringList &names, const char *reader) {
    for (const QString &name : names)
        EXPECT_TRUE(shown.contains(name)) << reader << " lacks " << name.toStdString() << "\n"
                                          << shown.toStdString();
}

struct ListFile {
    std::string caseFolder;
    std::string fileName;
};

void PrintTo(const ListFile &file, std::ostream *os) {
    *os << file.caseFolder << '/' << file.fileName;
}

std::vector<ListFile> ListFiles(const QString &suffix) {
    std::vector<ListFile> files;
    for (const QString &cases : {kBirthdayCases, kPhoneCases}) {
        for (const std::string &name : CaseNames(cases)) {
            const QString folder = cases + QLatin1Char('/') + QString::fromStdString(name);
            for (const QString &file : QDir(folder).entryList({QStringLiteral("*") + suffix}))
                files.push_back({folder.toStdString(), file.toStdString()});
        }
    }
    return files;
}

std::string FileTestName(const testing::TestParamInfo<ListFile> &info) {
    const QString folder = QString::fromStdString(info.param.caseFolder);
    std::string name = QDir(folder).dirName().toStdString() + "_" + info.param.fileName;
    if (folder.startsWith(kPhoneCases))
        name = "telefon_" + name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class TexList : public testing::TestWithParam<ListFile> {};

TEST_P(TexList, CompilesAndPrintsEveryName) {
    const QString folder = QString::fromStdString(GetParam().caseFolder);
    const QString file = QString::fromStdString(GetParam().fileName);
    QTemporaryDir work;
    ASSERT_TRUE(QFile::copy(folder + QLatin1Char('/') + file, work.filePath(file)));

    const QString text = TexListText(file, work.path());
    EXPECT_TRUE(text.contains(QStringLiteral("Stand 14.12.2025"))) << text.toStdString();
    ExpectEveryName(Words(text), Names(folder, file), "pdftotext");
}

INSTANTIATE_TEST_SUITE_P(Expected, TexList, testing::ValuesIn(ListFiles(QStringLiteral(".tex"))),
                         FileTestName);

// Names with characters the LaTeX preamble cannot set (DEL, a C1 control, a snowman, an
// emoji) used to stop pdflatex. Each is now written as "?": both lists compile, show every
// other character, and the result message says so.
TEST(TexList, CharactersLatexCannotSetAreReplacedAndTheListCompiles) {
    const struct {
        const char *name;
        const char *shown;
    } names[] = {
        {"Del\x7F"
         "ta",
         "Del?ta"},
        {"Ne\xC2\x85l", "Ne?l"},
        {"Schnee\xE2\x98\x83mann", "Schnee?mann"},
        {"Lach\xF0\x9F\x98\x80"
         "en",
         "Lach?en"},
        {"Jose\xCC\x81", "José"},
        {"\xC5\x81ukasz Dvo\xC5\x99\xC3\xA1k", "Łukasz Dvořák"},
    };
    ListFolder lists;
    QByteArray birthdays = "\xEF\xBB\xBF";
    QByteArray cards;
    for (const auto &n : names) {
        birthdays += QByteArray("03.05.1980 Herr ") + n.name + "\r\n";
        cards += QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + n.name +
                 ";Anna\r\nTEL;TYPE=home:030 1\r\nEND:VCARD\r\n";
    }
    WriteBytes(lists.ProgramDir() + QStringLiteral("Wiegenfestwacht.dat"), birthdays);
    QTemporaryDir work;
    WriteBytes(work.filePath(QStringLiteral("kontakte.vcf")), cards);
    lists.SetContacts(work.filePath(QStringLiteral("kontakte.vcf")));

    const QString note = QStringLiteral(
        "\r\n\r\nZeichen, die LaTeX nicht setzen kann, stehen in der Liste als \u201E?\u201C.");
    for (const auto &[kind, twoColumns, saved] :
         {std::tuple(ListKind::BirthdayList, false,
                     QStringLiteral("Ergebnis als \"Geburtstagsliste.tex\" gespeichert!")),
          std::tuple(ListKind::BirthdayList, true,
                     QStringLiteral("Ergebnis als \"Geburtstagsliste.tex\" gespeichert!")),
          std::tuple(ListKind::PhoneList, false,
                     QStringLiteral("Ergebnis in \"Telefonliste.tex\" gespeichert!"))}) {
        SCOPED_TRACE(saved.toStdString() + (twoColumns ? " zweispaltig" : ""));
        const PrintableListResult result = CreatePrintableList(
            lists.Request(kind, ListFormat::Tex, twoColumns), [] { return true; });
        EXPECT_EQ(result.message, saved + QStringLiteral("\r\nOrdner: ~/programm") + note);
        ASSERT_FALSE(result.fileName.isEmpty());
        QFile::remove(work.filePath(result.fileName));
        ASSERT_TRUE(
            QFile::copy(lists.ProgramDir() + result.fileName, work.filePath(result.fileName)));
        const QString text = TexListText(result.fileName, work.path());
        for (const auto &n : names)
            EXPECT_TRUE(Words(text).contains(Words(QString::fromUtf8(n.shown))))
                << n.shown << " missing in\n"
                << text.toStdString();
    }
}

// One entry of some thousand characters stopped pdflatex ("Dimension too large", no PDF): a
// table cell does not wrap. Long entries now wrap to further rows and a word longer than a
// row is broken: every list compiles and shows every word and every character.
TEST(TexList, LongEntriesWrapAndTheListCompiles) {
    QStringList words;
    for (int i = 0; i < 600; ++i)
        words << QStringLiteral("Wort%1").arg(i);
    const QString unbroken(3000, QLatin1Char('q')); // no blank to wrap at
    ListFolder lists;
    WriteBytes(lists.ProgramDir() + QStringLiteral("Wiegenfestwacht.dat"),
               ("03.05.1980 Herr " + words.join(' ') + "\r\n04.05.1980 Frau " + unbroken +
                "\r\n05.05.1980 Herr Kurz\r\n")
                   .toUtf8());
    QTemporaryDir work;
    WriteBytes(work.filePath(QStringLiteral("kontakte.vcf")),
               ("BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + words.join(' ') +
                ";Anna\r\nTEL;TYPE=home:" + unbroken + "\r\nEND:VCARD\r\n")
                   .toUtf8());
    lists.SetContacts(work.filePath(QStringLiteral("kontakte.vcf")));

    for (const auto &[kind, twoColumns] :
         {std::pair(ListKind::BirthdayList, false), std::pair(ListKind::BirthdayList, true),
          std::pair(ListKind::PhoneList, false)}) {
        const PrintableListResult result = CreatePrintableList(
            lists.Request(kind, ListFormat::Tex, twoColumns), [] { return true; });
        SCOPED_TRACE(result.message.toStdString() + (twoColumns ? " zweispaltig" : ""));
        ASSERT_FALSE(result.fileName.isEmpty());
        QFile::remove(work.filePath(result.fileName));
        ASSERT_TRUE(
            QFile::copy(lists.ProgramDir() + result.fileName, work.filePath(result.fileName)));
        const QString text = Words(TexListText(result.fileName, work.path()));
        const QStringList shown = text.split(QLatin1Char(' '));
        for (const QString &word : std::as_const(words))
            EXPECT_TRUE(shown.contains(word)) << word.toStdString() << " missing";
        EXPECT_EQ(text.count(QLatin1Char('q')), unbroken.size());
    }
}

class RtfList : public testing::TestWithParam<ListFile> {};

TEST_P(RtfList, ReadersShowEveryNameAlike) {
    const QString folder = QString::fromStdString(GetParam().caseFolder);
    const QString file = QString::fromStdString(GetParam().fileName);
    const QString path = folder + QLatin1Char('/') + file;

    // unrtf's plain-text output knows no Unicode; its HTML output is read back as text.
    QTextDocument unrtf;
    unrtf.setHtml(QString::fromUtf8(
        RunTool(QStringLiteral("unrtf"),
                {QStringLiteral("--html"), QStringLiteral("--quiet"), path}, folder)));
    QTextDocument ours;
    ASSERT_TRUE(ReadRtf(ReadBytes(path), ours));

    const QStringList names = Names(folder, file);
    ExpectEveryName(Words(unrtf.toPlainText()), names, "unrtf");
    ExpectEveryName(Words(ours.toPlainText()), names, "RtfReader");
    EXPECT_EQ(Words(ours.toPlainText()), Words(unrtf.toPlainText()));
}

INSTANTIATE_TEST_SUITE_P(Expected, RtfList, testing::ValuesIn(ListFiles(QStringLiteral(".rtf"))),
                         FileTestName);

} // namespace
} // namespace wfw::listtest
