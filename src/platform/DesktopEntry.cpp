// SPDX-License-Identifier: GPL-3.0-or-later
// Shortcuts as XDG desktop entries: the autostart entry and the desktop launcher.
#include "platform/DesktopEntry.h"

#include "common/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace wfw {
namespace {

// Turns a program start into the text of a desktop entry and reads such an entry back. A command
// goes through two layers: each word is quoted on its own, the words are joined with blanks, and
// the whole line is then escaped like any other string value. Reading undoes the layers in the
// opposite order, first the value's escapes and then the split into words, so the pairs of
// functions have to change together. Reading also accepts looser forms than writing produces,
// since people and session settings edit these files too. Marking a launcher is a separate step on
// a file already written.
const QLatin1String kEntryGroup("[Desktop Entry]");

// An empty argument needs its quotes, since without them the split at blanks would lose it. The
// percent sign is not among the reserved characters: it is doubled with or without quotes.
bool NeedsQuotes(const QString &argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// A boolean value as the desktops read it; unset when the key is absent or unreadable.
std::optional<bool> BooleanValue(const QHash<QString, QString> &keys, const QString &key) {
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return std::nullopt;
    const QString value = it->trimmed().toLower();
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The keys of the [Desktop Entry] group with their values as written; of a key given
// twice the last one counts.
QHash<QString, QString> EntryKeys(const QStringList &lines) {
    QHash<QString, QString> keys;
    bool inEntry = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            // Any other group header ends the entry, so a Name or Exec in a later group cannot
            // replace the entry's own.
            inEntry = trimmed == kEntryGroup;
            continue;
        }
        // The key is all that stands before the first "=", so "Name[de]" stays a key of its own
        // beside "Name", and further "=" signs belong to the value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntry || equals < 0)
            continue;
        // Only blanks and tabs before the value are dropped. A leading blank written as "\s"
        // survives, because the escapes are undone later.
        QString value = line.mid(equals + 1);
        qsizetype start = 0;
        while (start < value.size() &&
               (value.at(start) == QLatin1Char(' ') || value.at(start) == QLatin1Char('\t')))
            ++start;
        keys.insert(line.left(equals).trimmed(), value.mid(start));
    }
    return keys;
}

} // namespace

// Only the first blank needs "\s", as a reader skips blanks after the "=" but keeps those further
// in: two blanks and "a" become "\s a".
QString EscapeDesktopValue(const QString &value) {
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QLatin1String("\\s");
        else
            out += c;
    }
    return out;
}

// One pass from left to right, so that an escaped backslash cannot start another escape: two
// backslashes and "n" give one backslash and "n", not a line feed. A single backslash at the very
// end stays.
QString UnescapeDesktopValue(const QString &value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += c;
            out += next;
        }
    }
    return out;
}

// For example, 5% $x becomes "5%% \$x" with its quotes. The value's escaping afterwards doubles
// that backslash in the file.
QString QuoteExecArgument(const QString &argument) {
    const bool quoted = NeedsQuotes(argument);
    QString out;
    if (quoted)
        out += QLatin1Char('"');
    for (const QChar c : argument) {
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        else if (quoted && (c == QLatin1Char('"') || c == QLatin1Char('`') ||
                            c == QLatin1Char('$') || c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        out += c;
    }
    if (quoted)
        out += QLatin1Char('"');
    return out;
}

bool SplitExecValue(const QString &exec, QStringList &words) {
    // Besides the double quotes of the rules, what people write by hand and what the
    // desktops' launchers accept: single quotes, quotes inside a word, backslashes outside.
    enum class Quote { None, Double, Single } quote = Quote::None;
    static const QString escapedInDouble = QStringLiteral("\"`$\\\n");
    words.clear();
    QString word;
    bool inWord = false; // also true for a word that is only an empty pair of quotes
    const qsizetype n = exec.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = exec.at(i);
        // Tested before the quote state, so "%%" and field codes count inside quotes too, matching
        // the doubling when written. A dropped code starts no word: "app %U" gives only "app". A
        // percent sign at the very end is an ordinary character.
        if (c == QLatin1Char('%') && i + 1 < n) {
            // "%%" is a percent sign; the field codes stand for files and launch details
            // that a start at login does not have.
            if (exec.at(++i) == QLatin1Char('%')) {
                word += QLatin1Char('%');
                inWord = true;
            }
            continue;
        }
        if (quote == Quote::Single) {
            if (c == QLatin1Char('\''))
                quote = Quote::None;
            else
                word += c;
            continue;
        }
        if (quote == Quote::Double) {
            if (c == QLatin1Char('"')) {
                quote = Quote::None;
            } else if (c == QLatin1Char('\\') && i + 1 < n &&
                       escapedInDouble.contains(exec.at(i + 1))) {
                // A backslash before a line feed vanishes together with it. Before a character
                // outside the escapable ones the backslash stays, so "\d" in double quotes keeps
                // both.
                if (exec.at(++i) != QLatin1Char('\n'))
                    word += exec.at(i);
            } else {
                word += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quotes are looked at, so that "" yields an empty word. A closing quote
        // does not end the word: a"b c"d is the single word ab cd.
        inWord = true;
        if (c == QLatin1Char('"'))
            quote = Quote::Double;
        else if (c == QLatin1Char('\''))
            quote = Quote::Single;
        else if (c == QLatin1Char('\\') && i + 1 < n)
            word += exec.at(++i);
        else
            word += c;
    }
    // With a quote left open the word limits are unknown, so the caller gets no words rather than
    // half a command.
    if (quote != Quote::None) {
        words.clear();
        return false;
    }
    if (inWord)
        words.append(word);
    return true;
}

bool CreateShellLink(const QString &target, const QString &linkFile, const QString &description,
                     const QStringList &arguments, const QString &workingFolder,
                     const QString &iconFile, QString *problem) {
    // The name a desktop shows is the link file's, as for a shortcut file; a comment that
    // only repeats it would show the name twice in a tooltip.
    QString name = QFileInfo(linkFile).completeBaseName();
    // A link file named just ".desktop" has an empty base name; the description then serves as the
    // name and is not repeated as Comment.
    if (name.isEmpty())
        name = description;
    QString exec = QuoteExecArgument(target);
    for (const QString &argument : arguments)
        exec += QLatin1Char(' ') + QuoteExecArgument(argument);

    QStringList lines{kEntryGroup, QStringLiteral("Type=Application"),
                      QStringLiteral("Name=") + EscapeDesktopValue(name)};
    if (!description.isEmpty() && description != name)
        lines << QStringLiteral("Comment=") + EscapeDesktopValue(description);
    // The second layer: the command's own backslashes are doubled here, so a$b, quoted as "a\$b",
    // stands in the file as "a\\$b".
    lines << QStringLiteral("Exec=") + EscapeDesktopValue(exec);
    if (!workingFolder.isEmpty())
        lines << QStringLiteral("Path=") + EscapeDesktopValue(workingFolder);
    if (!iconFile.isEmpty())
        lines << QStringLiteral("Icon=") + EscapeDesktopValue(iconFile);
    lines << QStringLiteral("Terminal=false");
    try {
        WriteFileAtomic(linkFile, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    } catch (const FileError &error) {
        if (problem)
            *problem = QString::fromUtf8(error.what());
        return false;
    }
    return true;
}

ShellLink ReadShellLink(const QString &linkFile) {
    ShellLink link;
    QStringList lines;
    try {
        lines = ReadTextLines(linkFile);
    } catch (const FileError &) {
        return link;
    }
    const QHash<QString, QString> keys = EntryKeys(lines);
    // Either key alone switches the entry off. A missing or unreadable key counts as its default:
    // not hidden, and enabled.
    link.switchedOff =
        BooleanValue(keys, QStringLiteral("Hidden")).value_or(false) ||
        !BooleanValue(keys, QStringLiteral("X-GNOME-Autostart-enabled")).value_or(true);
    // A missing key gives an empty string, so absent and empty values are treated alike below.
    const auto value = [&keys](const char *key) {
        return UnescapeDesktopValue(keys.value(QLatin1String(key)));
    };
    link.workingFolder = value("Path");
    // The session settings programs write an empty Comment where the user gave none.
    link.description = value("Comment");
    if (link.description.isEmpty())
        link.description = value("Name");
    QStringList words;
    // Leaves success false, yet the switched-off state, folder and description read so far stay
    // filled in.
    if (!SplitExecValue(value("Exec"), words) || words.isEmpty())
        return link;
    link.target = words.takeFirst();
    link.arguments = words;
    link.iconPath = value("Icon");
    if (link.iconPath.isEmpty())
        link.iconPath = link.target;
    link.success = true;
    return link;
}

void MarkLauncherTrusted(const QString &linkFile) {
    QFileDevice::Permissions permissions = QFile::permissions(linkFile);
    // Execute rights follow the read rights, so nobody gains access who could not read the file:
    // 0644 becomes 0755, and 0600 becomes 0700.
    if (permissions & QFileDevice::ReadOwner)
        permissions |= QFileDevice::ExeOwner;
    if (permissions & QFileDevice::ReadGroup)
        permissions |= QFileDevice::ExeGroup;
    if (permissions & QFileDevice::ReadOther)
        permissions |= QFileDevice::ExeOther;
    QFile::setPermissions(linkFile, permissions);

    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(gio, {QStringLiteral("set"), linkFile, QStringLiteral("metadata::trusted"),
                        QStringLiteral("true")});
    // Without a session to keep the mark gio may wait for one; the launcher works unmarked.
    if (process.waitForStarted() && !process.waitForFinished(5000)) {
        // After five seconds gio is ended; the second wait lets it finish before the QProcess goes
        // out of scope.
        process.kill();
        process.waitForFinished();
    }
}

} // namespace wfw
