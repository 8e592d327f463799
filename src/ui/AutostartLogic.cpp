// SPDX-License-Identifier: GPL-3.0-or-later
// The autostart entry and the desktop launcher: the parameters from the option boxes, the
// option boxes from an entry's parameters, and writing, finding and deleting the entries.
#include "ui/AutostartLogic.h"

#include "common/TextFile.h"
#include "common/TextHelpers.h"
#include "platform/DesktopEntry.h"
#include "platform/ShellFolders.h"
#include "sources/ListFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace wfw {
namespace {

const QString kLinkName = QStringLiteral("Wiegenfestwacht");
const QString kLinkFileName = QStringLiteral("Wiegenfestwacht.desktop");

// The option letter of a parameter ("/o" and "/OUTLOOK" are both 'O'); 0 for a word
// that is no option.
char16_t OptionLetter(const QString &parameter) {
    if (parameter.size() < 2 || parameter.at(0) != QLatin1Char('/'))
        return 0;
    return UpperAscii(parameter.mid(1, 1)).at(0).unicode();
}

// The program's icon as a file an entry can name. The program folder is self-contained
// and may be read-only, so the icon is copied from the program's resources into the
// user's data folder; empty when that fails, and the entry then goes without an icon.
QString ProgramIconFile() {
    QFile resource(QStringLiteral(":/ICON/MAINICON"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    const QByteArray icon = resource.readAll();
    const QString folder = DataHome() + QStringLiteral("/wiegenfestwacht");
    const QString path = folder + QStringLiteral("/wiegenfestwacht.png");
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == icon)
        return path;
    if (!MakeUserFolder(folder))
        return {};
    try {
        WriteFileAtomic(path, icon);
    } catch (const FileError &) {
        return {};
    }
    return path;
}

} // namespace

QStringList AutostartParameters(const AutostartOptions &options, const FileExists &fileExists) {
    QStringList parameters;
    if (options.useOutlook)
        parameters << QStringLiteral("/o");
    if (options.useBirthdayFile)
        parameters << QStringLiteral("/g");
    if (options.useAppointmentFile)
        parameters << QStringLiteral("/t");
    if (options.soundOff)
        parameters << QStringLiteral("/n");
    // The reminder reads one digit.
    const int counter = options.roundBirthdays ? std::clamp(options.roundBirthdayCounter, 0, 9) : 0;
    parameters << QStringLiteral("/r") + QString::number(counter);
    if (options.useIcs && fileExists(options.icsFileName))
        parameters << (options.icsNotForBirthdays ? QStringLiteral("/i-:")
                                                  : QStringLiteral("/i+:")) +
                          options.icsFileName;
    return parameters;
}

MissingSourceFiles FindMissingSourceFiles(const AutostartOptions &options,
                                          const QString &listFolder, const FileExists &fileExists) {
    MissingSourceFiles missing;
    for (const auto &[ticked, name] :
         {std::pair{options.useBirthdayFile, kBirthdayFileName},
          std::pair{options.useAppointmentFile, kAppointmentFileName}}) {
        const QString file = listFolder + name;
        if (ticked && !fileExists(file))
            missing.listFiles << file;
    }
    if (options.useIcs && !fileExists(options.icsFileName))
        missing.icsFile = options.icsFileName;
    return missing;
}

QString ParameterText(const QStringList &parameters) {
    QString text;
    for (const QString &parameter : parameters) {
        text += QLatin1Char(' ');
        const qsizetype colon = parameter.indexOf(QLatin1Char(':'));
        if (OptionLetter(parameter) == u'I' && colon >= 0)
            text += parameter.left(colon + 1) + QLatin1Char('"') + parameter.mid(colon + 1) +
                    QLatin1Char('"');
        else
            text += parameter;
    }
    return text;
}

AutostartReadBack ReadAutostartParameters(const QStringList &parameters,
                                          const FileExists &fileExists) {
    AutostartReadBack back;
    bool roundSeen = false;
    bool icsSeen = false;
    for (const QString &parameter : parameters) {
        switch (OptionLetter(parameter)) {
        case u'O':
            back.useOutlook = true;
            break;
        case u'G':
            back.useBirthdayFile = true;
            break;
        case u'T':
            back.useAppointmentFile = true;
            break;
        case u'N':
            back.soundOff = true;
            break;
        case u'R': {
            if (roundSeen)
                break;
            roundSeen = true;
            // The counter holds one digit; a "/r" without one leaves it as it is.
            const int digit = parameter.size() > 2 ? DigitsAt(parameter, 2, 1) : -1;
            if (digit >= 0) {
                back.roundBirthdays = digit != 0;
                back.roundBirthdayCounter = digit;
            }
            break;
        }
        case u'I': {
            if (icsSeen)
                break;
            icsSeen = true;
            // As the reminder reads it: only "+" takes the birthdays too.
            back.icsNotForBirthdays =
                !(parameter.size() > 2 && parameter.at(2) == QLatin1Char('+'));
            const qsizetype colon = parameter.indexOf(QLatin1Char(':'));
            const QString name = colon < 0 ? QString() : parameter.mid(colon + 1);
            if (!name.isEmpty() && fileExists(name))
                back.icsFileName = name;
            break;
        }
        default:
            break;
        }
    }
    back.labelLines =
        QStringList{window_messages::kExistingLinkLine, window_messages::kExistingLinkOptionsLine,
                    ParameterText(parameters)};
    return back;
}

QString AutostartEntryFile() {
    return ReadShellFolder(QStringLiteral("StartUp")).folder + QLatin1Char('/') + kLinkFileName;
}

QString DesktopLauncherFile() {
    QString folder = ReadShellFolder(QStringLiteral("Desktop")).folder;
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/Desktop");
    return folder + QLatin1Char('/') + kLinkFileName;
}

std::optional<AutostartReadBack> FindAutostartEntry(const FileExists &fileExists) {
    const QString file = AutostartEntryFile();
    if (!QFileInfo::exists(file))
        return std::nullopt;
    const ShellLink link = ReadShellLink(file);
    if (link.switchedOff)
        return std::nullopt;
    return ReadAutostartParameters(link.success ? link.arguments : QStringList(), fileExists);
}

bool CreateAutostartEntry(const QString &programFile, const QString &programDir,
                          const QStringList &parameters) {
    // On a new account the autostart folder is usually not there yet.
    if (!MakeUserFolder(ReadShellFolder(QStringLiteral("StartUp")).folder))
        return false;
    return CreateShellLink(programFile, AutostartEntryFile(), kLinkName, parameters, programDir,
                           ProgramIconFile());
}

void DeleteAutostartEntry() {
    const QString file = AutostartEntryFile();
    if (QFileInfo::exists(file))
        QFile::remove(file);
}

LauncherResult CreateDesktopLauncher(const QString &programFile, const QString &programDir) {
    LauncherResult result;
    result.file = DesktopLauncherFile();
    const QString folder = QFileInfo(result.file).path();
    // A desktop the folder settings name is there to be used, even if its folder went
    // missing; a desktop without such a setting shows no icons unless ~/Desktop exists.
    const bool named = !ReadShellFolder(QStringLiteral("Desktop")).folder.isEmpty();
    if (!(named ? MakeUserFolder(folder) : QFileInfo(folder).isDir())) {
        result.problem = kNoDesktopFolderLine.arg(folder);
        return result;
    }
    result.created = CreateShellLink(programFile, result.file, kLinkName, {}, programDir,
                                     ProgramIconFile(), &result.problem);
    if (result.created)
        MarkLauncherTrusted(result.file);
    return result;
}

} // namespace wfw
