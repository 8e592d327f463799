// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a copy of the built program in a folder of its own, in terminal mode, on a fixed date.
#include "program_run.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <stdexcept>

// Each ProgramFolder fills its temporary folder with a copy of the program, links to its parts and
// the plugin if the build made one; a test then writes fixtures, runs the program and reads back
// what it left. The run methods differ only in the command line they put together: all of them end
// in Run, which sets the environment, waits and collects exit code and output. A failed setup or
// fixture throws, while a run that hangs or crashes comes back as a result with exit code -1.
ProgramFolder::ProgramFolder() {
    const QString program = QStringLiteral(WFW_BIN_DIR "/wiegenfestwacht");
    if (!QFile::copy(program, file("wiegenfestwacht")))
        throw std::runtime_error("cannot copy the program");
    // The parts the program opens when it needs them, linked in beside it.
    for (const char *part :
         {"wiegenfestwacht-fenster.so", "wiegenfestwacht-hilfe.so", "wiegenfestwacht-klang.so"}) {
        const QString name = QString::fromLatin1(part);
        if (!QFile::link(QStringLiteral(WFW_BIN_DIR "/") + name, file(name)))
            throw std::runtime_error("cannot link a part of the program");
    }
    // The plugin for the desktop's address book belongs to the program's folder.
    const QString plugin = QStringLiteral(WFW_BIN_DIR "/libwfw_eds.so");
    // The plugin is optional: when the build made none, nothing is copied, but one that is there
    // and cannot be copied stops the test.
    if (QFile::exists(plugin) && !QFile::copy(plugin, file("libwfw_eds.so")))
        throw std::runtime_error("cannot copy the plugin");
}

void ProgramFolder::write(const QString &name, const QByteArray &bytes) const {
    QFile out(file(name));
    // An existing file is emptied first. A write that takes fewer bytes than given counts as a
    // failure, like a failed open.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture");
}

QByteArray ProgramFolder::read(const QString &name) const {
    QFile in(file(name));
    // A missing file and an empty one look the same to the caller.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

ProgramResult ProgramFolder::run(const QStringList &parameters, const QString &isoDay,
                                 const QMap<QString, QString> &environment) const {
    // Day and time are one argument: "2025-12-14" becomes "2025-12-14 08:00:00", followed by the
    // command to run.
    return Run(WFW_ON_DAY, QStringList{isoDay + " 08:00:00", file("wiegenfestwacht")} + parameters,
               environment);
}

ProgramResult ProgramFolder::runWrapped(const QStringList &wrapper, const QStringList &parameters,
                                        const QString &isoDay,
                                        const QMap<QString, QString> &environment) const {
    // The wrapper's first word is the process started, so the list must not be empty; the rest
    // goes before the day and the program.
    return Run(wrapper.first(),
               wrapper.mid(1) +
                   QStringList{WFW_ON_DAY, isoDay + " 08:00:00", file("wiegenfestwacht")} +
                   parameters,
               environment);
}

ProgramResult ProgramFolder::runAs(int uid, int gid, const QStringList &parameters,
                                   const QString &isoDay) const {
    // QTemporaryDir makes its folder for the owner alone; without this the other user could
    // neither enter it nor write there.
    QFile::setPermissions(path(), QFileDevice::Permissions(0x7777));
    return Run("setpriv",
               QStringList{QStringLiteral("--reuid=%1").arg(uid),
                           QStringLiteral("--regid=%1").arg(gid), "--clear-groups", WFW_ON_DAY,
                           isoDay + " 08:00:00", file("wiegenfestwacht")} +
                   parameters,
               {});
}

ProgramResult ProgramFolder::runSpelled(const QString &printfParameters,
                                        const QString &isoDay) const {
    // The substitution stands outside quotes, so bash splits printf's output at blanks into single
    // parameters. An escape such as \344 gives the one byte 0xE4, which a QString argument cannot
    // carry on a UTF-8 system. A single quote in the text would end the quoting.
    const QString script = QStringLiteral("exec '%1' '%2 08:00:00' '%3' $(printf '%4')")
                               .arg(WFW_ON_DAY, isoDay, file("wiegenfestwacht"), printfParameters);
    return Run("bash", {"-c", script}, {});
}

ProgramResult ProgramFolder::runScript(const QString &script) const {
    // After -c and the script, bash takes the next word as $0, so the second "bash" is needed to
    // make the folder $1.
    return Run("bash", {"-c", script, "bash", path()}, {});
}

ProgramResult ProgramFolder::Run(const QString &program, const QStringList &arguments,
                                 const QMap<QString, QString> &environment) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    env.insert("TZ", "Europe/Berlin");
    // libfaketime comes before the sanitizer runtime, whose allocator then must not read the
    // clock: the two would wait for each other before main.
    env.insert("ASAN_OPTIONS",
               "detect_leaks=0:verify_asan_link_order=0:allocator_release_to_os_interval_ms=-1");
    env.insert("WIEGENFESTWACHT_PIM_DIR", file("pim-store-missing"));
    // The caller's variables go in last, so a test can replace each setting above or give a
    // display back.
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(path());
    process.start(program, arguments);
    // A program that reads its standard input gets the end of it at once instead of waiting until
    // the time limit.
    process.closeWriteChannel();
    ProgramResult result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        // The second wait collects the killed process and the rest of its output, which is read
        // below; the exit code keeps its initial -1.
        process.waitForFinished();
        // Say so, and what came before, so a run that hung is told from one that said nothing.
        result.err = QStringLiteral("no end after 60 s: ") +
                     (QStringList{program} + arguments).join(' ') +
                     QStringLiteral("\nits output so far: ") +
                     QString::fromUtf8(process.readAllStandardOutput()) +
                     QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    // After a crash QProcess has no meaningful exit code, so -1 stands for it.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
