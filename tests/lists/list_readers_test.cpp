// The expected lists read by real readers: every .tex compiles with pdflatex and its PDF
// holds every name; every .rtf gives every name through unrtf and through our own RTF
// reader, and both readers give the same text.
#include "list_test_support.h"

#include "common/TextFile.h"
#include "lists/BirthdayList.h"
#include "lists/PhoneList.h"
#include "sources/ListFiles.h"
#include "ui/rtf/RtfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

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

    RunTool(QStringLiteral("pdflatex"),
            {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), file},
            work.path());
    const QString pdf = work.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = QString::fromUtf8(RunTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}, work.path()));
    EXPECT_TRUE(text.contains(QStringLiteral("Stand 14.12.2025"))) << text.toStdString();
    ExpectEveryName(Words(text), Names(folder, file), "pdftotext");
}

INSTANTIATE_TEST_SUITE_P(Expected, TexList, testing::ValuesIn(ListFiles(QStringLiteral(".tex"))),
                         FileTestName);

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
