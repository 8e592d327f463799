// SPDX-License-Identifier: GPL-3.0-or-later
// The daily reminder as a systemd user timer and service: writing, reading back and removing
// the two units, quoting their command by systemd's rules, and asking systemctl.
#include "platform/SystemdUnits.h"

#include "common/FileSystem.h"
#include "platform/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace wfw {
namespace {

// The start through the shell: $1 is the working folder, the rest the program and its
// parameters, passed on unchanged.
const QString kShell = QStringLiteral("/bin/sh");
// The && chain stops before the program starts when the folder cannot be entered, and exec puts
// the program in the shell's place, so systemd watches the program itself. ReadDailyServiceText
// compares this text literally: units written with another wording are no longer recognised as the
// shell form.
const QString kShellScript = QStringLiteral("cd \"$1\" && shift && exec \"$@\"");
// Stands after the script on the command line and so becomes the shell's $0, which leaves $1 for
// the folder. It is also one of the words that identify the shell form on reading.
const QString kShellName = QStringLiteral("wiegenfestwacht");

const QString kWhitespace = QStringLiteral(" \t\n\r");

// A byte of a name that is no UTF-8 (see PathFromBytes): U+DC80 to U+DCFF on its own, not
// the second half of a character beyond U+FFFF.
bool IsNameByteAt(const QString &text, qsizetype i) {
    // In a pair such as U+D83D U+DC82 the second unit lies in this range too; the high surrogate
    // before it shows that it belongs to a character.
    const char16_t c = text.at(i).unicode();
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

bool IsControl(char16_t c) {
    return c < 0x20 || c == 0x7f;
}

// A value systemd takes as it is written, after "%%": no control characters (a line
// ends there) and valid UTF-8 (else systemd drops the setting).
bool PlainUnitValue(const QString &value) {
    for (qsizetype i = 0; i < value.size(); ++i)
        if (IsControl(value.at(i).unicode()) || IsNameByteAt(value, i))
            return false;
    // A blank at the end would be lost, since values are trimmed when the unit is read (see
    // UnitValue). An empty value fails as well, which sends DailyServiceText to the shell form.
    return !value.isEmpty() && !value.back().isSpace();
}

// systemd refuses a program name with these characters, however they are quoted.
bool NameableProgram(const QString &program) {
    return PlainUnitValue(program) && !program.contains(QLatin1Char('"')) &&
           !program.contains(QLatin1Char('\'')) && !program.contains(QLatin1Char('\\'));
}

// The reverse of ResolveSpecifiers, for a value written without quotes: "50% off" becomes "50%%
// off".
QString DoublePercent(QString value) {
    return value.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// "%%" -> "%"; false for any other specifier.
bool ResolveSpecifiers(const QString &value, QString &resolved) {
    // On false, resolved holds only the part before the offending sign, so callers must not use
    // it.
    resolved.clear();
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != QLatin1Char('%')) {
            resolved += value.at(i);
            continue;
        }
        // A percent sign at the very end counts as a bad specifier too, and the size test keeps
        // at(i + 1) in range.
        if (i + 1 >= value.size() || value.at(i + 1) != QLatin1Char('%'))
            return false;
        resolved += QLatin1Char('%');
        ++i;
    }
    return true;
}

// Gives -1 for a character that is no hex digit. DigitsValue uses it for octal as well and rejects
// digits too large for the base itself.
int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The number of digits digits in the base from position at; -1 when they are not there.
qint64 DigitsValue(const QString &text, qsizetype at, int digits, int base) {
    // Tested first so that the loop can index without checking.
    if (at + digits > text.size())
        return -1;
    // Eight hex digits reach 0xFFFFFFFF, which fits 64 bits without turning negative, so -1 stays
    // free to mean failure.
    qint64 value = 0;
    for (int k = 0; k < digits; ++k) {
        const int digit = HexValue(text.at(at + k));
        if (digit < 0 || digit >= base)
            return -1;
        value = value * base + digit;
    }
    return value;
}

// Undoes the C escape whose backslash stands at i, appending its bytes; i ends on its
// last character. False for an escape systemd does not know or one that gives NUL.
bool Unescape(const QString &text, qsizetype &i, QByteArray &bytes) {
    if (i + 1 >= text.size())
        return false;
    // From here i stands on the character after the backslash. A one-letter escape leaves it
    // there, and the loop in ReadExecStart steps past it.
    const char16_t c = text.at(++i).unicode();
    static const QHash<char16_t, char> simple{{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                              {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'\\', '\\'},
                                              {'"', '"'},  {'\'', '\''}, {'s', ' '}};
    if (const auto it = simple.constFind(c); it != simple.constEnd()) {
        bytes += *it;
        return true;
    }
    qint64 value = -1;
    if (c == 'x') {
        value = DigitsValue(text, i + 1, 2, 16);
        // Appends a raw byte, not a character: \xc3\xa4 gives two bytes that become one "ä" only
        // when ReadExecStart decodes the whole word.
        if (value > 0)
            bytes += char(value);
        i += 2;
        return value > 0;
    }
    // Unlike \x, the first digit is the character at i itself, so reading starts at i and two
    // steps reach the last digit. \101 gives 65, "A"; \400 would be 256, more than a byte, and is
    // refused.
    if (c >= '0' && c <= '7') {
        value = DigitsValue(text, i, 3, 8);
        if (value > 0 && value < 256)
            bytes += char(value);
        i += 2;
        return value > 0 && value < 256;
    }
    if (c == 'u' || c == 'U') {
        const int digits = c == 'u' ? 4 : 8;
        value = DigitsValue(text, i + 1, digits, 16);
        i += digits;
        // Zero, missing digits (-1), surrogates and values beyond the last code point are no
        // characters that UTF-8 can hold.
        if (value <= 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        const char32_t codePoint = char32_t(value);
        bytes += QString::fromUcs4(&codePoint, 1).toUtf8();
        return true;
    }
    return false;
}

// "$$" -> "$"; false for a variable ("$NAME", "${NAME}").
bool ResolveDollars(const QString &word, QString &resolved) {
    resolved.clear();
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word.at(i) != QLatin1Char('$')) {
            resolved += word.at(i);
            continue;
        }
        // A dollar sign at the end gets a null QChar here, which matches none of the cases below
        // and leaves the sign as it is. The same holds for "$5", as a digit begins no name here.
        const QChar next = i + 1 < word.size() ? word.at(i + 1) : QChar();
        if (next == QLatin1Char('$')) {
            // Skips the second sign of the pair; the line after the branches then appends a single
            // one.
            ++i;
        } else if (next == QLatin1Char('{') || next == QLatin1Char('_') ||
                   (next.unicode() < 0x80 && next.isLetter())) {
            return false;
        }
        resolved += QLatin1Char('$');
    }
    return true;
}

// Returns the trimmed value of the key in the section, whose name is given with its brackets. When
// the key occurs more than once the last one wins, and a missing key looks the same as an empty
// value.
QString UnitValue(const QString &text, const QString &section, const QString &key) {
    QString current;
    QString found;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            current = line;
            continue;
        }
        // Only the first equals sign separates, so a value may contain more: a parameter "--x=1"
        // in ExecStart= survives.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (current == section && equals > 0 && line.left(equals).trimmed() == key)
            found = line.mid(equals + 1).trimmed();
    }
    return found;
}

// QFileInfo::exists follows links and is false for a link whose target is gone; the second test
// finds such a leftover as well.
bool Exists(const QString &file) {
    const QFileInfo info(file);
    return info.exists() || info.isSymLink();
}

// The link that "systemctl enable" makes for the WantedBy=timers.target line of DailyTimerText.
QString TimerWantsLink() {
    return SystemdUserFolder() + QStringLiteral("/timers.target.wants/") + kDailyTimerName;
}

} // namespace

QString DailyTimerCalendar() {
    // Padded to two digits: hour 7 gives "*-*-* 07:00:00".
    return QStringLiteral("*-*-* %1:00:00").arg(kDailyTimerHour, 2, 10, QLatin1Char('0'));
}

QString SystemdUserFolder() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path counts as unset, as the XDG base directory rules ask; otherwise the folder
    // would depend on where the program was started.
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/systemd/user");
}

QString DailyTimerFile() {
    return SystemdUserFolder() + QLatin1Char('/') + kDailyTimerName;
}

QString DailyServiceFile() {
    return SystemdUserFolder() + QLatin1Char('/') + kDailyServiceName;
}

// The counterpart of ReadExecStart: what is changed here must be undone there. The parameter a"b$
// is written as "a\"b$$", and an empty word as "", so that it still counts as a word.
QString QuoteExecStartWord(const QString &word, bool isProgram) {
    QString out(QLatin1Char('"'));
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        const char16_t u = c.unicode();
        if (IsNameByteAt(word, i) || IsControl(u)) {
            static const QHash<char16_t, QString> named{{'\n', QStringLiteral("\\n")},
                                                        {'\t', QStringLiteral("\\t")},
                                                        {'\r', QStringLiteral("\\r")}};
            // The mask turns a stand-alone U+DCE4 back into its byte, \xe4; control characters are
            // below 0x80 and pass unchanged, so U+0007 gives \x07.
            out += named.value(u, QStringLiteral("\\x%1").arg(u & 0xff, 2, 16, QLatin1Char('0')));
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            out += QLatin1Char('\\') + c;
        } else if (c == QLatin1Char('%')) {
            // Doubled in the program's name too, because ReadExecStart resolves specifiers over
            // the whole value before it looks at words.
            out += QStringLiteral("%%");
        } else if (c == QLatin1Char('$') && !isProgram) {
            out += QStringLiteral("$$");
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Works in a fixed order: specifiers over the whole value, then quotes and escapes word by word,
// then dollar signs in the words after the program. Because specifiers come first, a percent sign
// that arises from \x25 is plain text. On false, words may hold the words read so far.
bool ReadExecStart(const QString &value, QStringList &words) {
    words.clear();
    QString text;
    if (!ResolveSpecifiers(value, text))
        return false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        while (i < n && kWhitespace.contains(text.at(i)))
            ++i;
        if (i >= n)
            break;
        // An unquoted ";" would end the command and begin another.
        if (text.at(i) == QLatin1Char(';') && (i + 1 == n || kWhitespace.contains(text.at(i + 1))))
            return false;
        // Escapes yield bytes and other text yields characters, so both are gathered as bytes and
        // decoded once per word.
        QByteArray bytes;
        QString plain; // written as it is, taken over as UTF-8 before the next escape
        QChar quote;
        for (; i < n; ++i) {
            const QChar c = text.at(i);
            // Only a blank outside quotes ends the word. Quotes may open and close in its middle:
            // a"b c"d is the one word "ab cd".
            if (quote.isNull() && kWhitespace.contains(c))
                break;
            // Inside one kind of quote the other kind falls through to the last branch and is
            // ordinary text.
            if (!quote.isNull() && c == quote) {
                quote = QChar();
            } else if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
                quote = c;
            } else if (c == QLatin1Char('\\')) {
                // The text before the escape has to be moved over first, or the escape's bytes
                // would land in front of it. Unescape then moves i to the escape's last character.
                bytes += std::exchange(plain, QString()).toUtf8();
                if (!Unescape(text, i, bytes))
                    return false;
            } else {
                plain += c;
            }
        }
        if (!quote.isNull())
            return false;
        bytes += plain.toUtf8();
        const QString word = PathFromBytes(bytes);
        if (words.isEmpty()) {
            // The program's name: taken literally, without prefixes, and only where
            // systemd accepts it.
            if (!word.startsWith(QLatin1Char('/')) || word.contains(QLatin1Char('"')) ||
                word.contains(QLatin1Char('\'')) || word.contains(QLatin1Char('\\')) ||
                std::any_of(word.begin(), word.end(),
                            [](QChar c) { return IsControl(c.unicode()); }))
                return false;
            // Dollar signs stay as they are here, matching QuoteExecStartWord with isProgram true.
            words << word;
        } else {
            QString resolved;
            if (!ResolveDollars(word, resolved))
                return false;
            words << resolved;
        }
    }
    // An empty value is a failure, so a caller that gets true may read words.at(0);
    // ReadDailyServiceText relies on this.
    return !words.isEmpty();
}

QString DailyServiceText(const DailyCommand &command) {
    QStringList exec;
    QString workingDirectory;
    // Both must pass, or the shell form is used. A program "/opt/it's/run" fails for its
    // apostrophe; in the shell form it is an ordinary parameter, where quoting is enough.
    if (NameableProgram(command.programFile) && PlainUnitValue(command.workingFolder)) {
        exec << QuoteExecStartWord(command.programFile, true);
        // This setting is written without quotes, so only percent signs need doubling.
        workingDirectory =
            QStringLiteral("WorkingDirectory=") + DoublePercent(command.workingFolder);
    } else {
        // The order matters twice: the shell takes the words after the script as $0, $1 and so on,
        // and ReadDailyServiceText picks the folder at index 4 and the program at index 5. The
        // script itself is written as "cd \"$$1\" && shift && exec \"$$@\"".
        exec << QuoteExecStartWord(kShell, true) << QuoteExecStartWord(QStringLiteral("-c"), false)
             << QuoteExecStartWord(kShellScript, false) << QuoteExecStartWord(kShellName, false)
             << QuoteExecStartWord(command.workingFolder, false)
             << QuoteExecStartWord(command.programFile, false);
    }
    for (const QString &parameter : command.parameters)
        exec << QuoteExecStartWord(parameter, false);
    QStringList lines{
        QStringLiteral("# Angelegt von Wiegenfestwacht (Einstellungsfenster, "
                       "\"Verknüpfung in Autostartgruppe anlegen\")."),
        QStringLiteral("[Unit]"),
        QStringLiteral("Description=Wiegenfestwacht: Erinnerung an Geburtstage und Termine"),
        // Only in the user's desktop session; it ends with the session.
        QStringLiteral("PartOf=graphical-session.target"),
        // After the login's own autostart run, which marks the day as reminded.
        QStringLiteral("After=graphical-session.target xdg-desktop-autostart.target"), QString(),
        QStringLiteral("[Service]"),
        // The reminder waits until the user closes it: no start time-out.
        QStringLiteral("Type=exec")};
    // Left out in the shell form, where the script changes the folder.
    if (!workingDirectory.isEmpty())
        lines << workingDirectory;
    lines << QStringLiteral("ExecStart=") + exec.join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// No Unit= line is needed: systemd lets a timer start the service of the same name, so
// kDailyTimerName and kDailyServiceName must differ only in their suffix.
QString DailyTimerText() {
    const QStringList lines{
        QStringLiteral("# Angelegt von Wiegenfestwacht. Abschalten: im Einstellungsfenster oder "
                       "mit systemctl --user disable --now ") +
            kDailyTimerName,
        QStringLiteral("[Unit]"),
        QStringLiteral("Description=Wiegenfestwacht: jeden Morgen an Geburtstage und Termine "
                       "erinnern"),
        QString(),
        QStringLiteral("[Timer]"),
        QStringLiteral("OnCalendar=") + DailyTimerCalendar(),
        QStringLiteral("Persistent=true"),
        QString(),
        QStringLiteral("[Install]"),
        QStringLiteral("WantedBy=timers.target")};
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::optional<DailyCommand> ReadDailyServiceText(const QString &text) {
    const QString section = QStringLiteral("[Service]");
    QStringList words;
    if (!ReadExecStart(UnitValue(text, section, QStringLiteral("ExecStart")), words))
        return std::nullopt;
    // Six words are the shell form without parameters; mid(6) is then an empty list.
    if (words.size() >= 6 && words.at(0) == kShell && words.at(1) == QLatin1String("-c") &&
        words.at(2) == kShellScript && words.at(3) == kShellName)
        return DailyCommand{words.at(5), words.at(4), words.mid(6)};
    QString folder;
    // Without a WorkingDirectory= line the folder comes back empty and the command still counts as
    // read.
    if (!ResolveSpecifiers(UnitValue(text, section, QStringLiteral("WorkingDirectory")), folder))
        return std::nullopt;
    return DailyCommand{words.at(0), folder, words.mid(1)};
}

SystemctlResult RunUserSystemctl(const QStringList &arguments) {
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (systemctl.isEmpty())
        return {false, QStringLiteral("systemctl ist nicht installiert.")};
    QProcess process;
    // With no input and its output discarded, systemctl cannot wait for an answer, and only
    // standard error is left to read.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(systemctl, QStringList{QStringLiteral("--user")} + arguments);
    if (!process.waitForStarted())
        return {false, QStringLiteral("systemctl lässt sich nicht starten.")};
    // A user manager that hangs must not hold the window for ever.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        process.waitForFinished();
        return {false, QStringLiteral("systemctl antwortet nicht.")};
    }
    const QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The exit code means something only after a normal exit, so a crash is ruled out first. The
    // error text is passed on even on success, as systemctl may print warnings.
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, error};
}

bool HasUserManager() {
    // Chosen because the manager itself has to answer this query and nothing is changed by it; the
    // printed environment is discarded.
    return RunUserSystemctl({QStringLiteral("show-environment")}).ok;
}

bool DailyTimerExists() {
    // Looks only for the unit file, not whether systemd has the timer enabled or running.
    return QFileInfo(DailyTimerFile()).isFile();
}

std::optional<DailyCommand> ReadDailyService() {
    QFile file(DailyServiceFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadDailyServiceText(QString::fromUtf8(file.readAll()));
}

QString InstallDailyTimer(const DailyCommand &command) {
    const QString folder = SystemdUserFolder();
    if (!MakeUserFolder(folder))
        return QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(folder);
    try {
        // The service first: the timer never points at a service that is not there.
        WriteFileAtomic(DailyServiceFile(), DailyServiceText(command).toUtf8());
        WriteFileAtomic(DailyTimerFile(), DailyTimerText().toUtf8());
    } catch (const FileError &error) {
        return QString::fromUtf8(error.what());
    }
    // The manager must read the new files before it can enable the timer; when this fails,
    // enabling is not tried and this error is the one reported.
    SystemctlResult result = RunUserSystemctl({QStringLiteral("daemon-reload")});
    if (result.ok)
        result =
            RunUserSystemctl({QStringLiteral("enable"), QStringLiteral("--now"), kDailyTimerName});
    if (result.ok)
        return {};
    // A timer that does not run would only pretend to remind.
    RemoveDailyTimer();
    // Built from the result of the failed step, not from the removal above, whose own answer is
    // dropped.
    QString reason = QStringLiteral("systemd hat den Timer nicht eingeschaltet.");
    if (!result.errorText.isEmpty())
        reason += QLatin1Char(' ') + result.errorText;
    return reason;
}

QString RemoveDailyTimer() {
    const QString timer = DailyTimerFile();
    const QString service = DailyServiceFile();
    const QString wants = TimerWantsLink();
    // Returns before any call of systemctl when nothing is left, so removing twice is harmless and
    // succeeds.
    if (!Exists(timer) && !Exists(service) && !Exists(wants))
        return {};
    // Stops and unlinks the timer where a user manager runs; without one this changes nothing.
    RunUserSystemctl({QStringLiteral("disable"), QStringLiteral("--now"), kDailyTimerName});
    // Only after the disable call, which needs the unit file to know which links to take away.
    QFile::remove(timer);
    QFile::remove(service);
    // Still there when systemctl could not do its work. Anything but a link under this name is
    // left alone.
    if (QFileInfo(wants).isSymLink())
        QFile::remove(wants);
    RunUserSystemctl({QStringLiteral("daemon-reload")});
    // Success is judged by what is still on disk, not by what systemctl or the remove calls
    // answered, so the removal also succeeds without a user manager.
    for (const QString &file : {timer, service})
        if (Exists(file))
            return QStringLiteral("Die Datei %1 lässt sich nicht löschen.").arg(file);
    return {};
}

} // namespace wfw
