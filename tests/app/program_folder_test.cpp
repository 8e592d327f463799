// SPDX-License-Identifier: GPL-3.0-or-later
// The built program finds its own folder, whatever its name, and never reads the lists of
// the folder it happens to be started in.
#include "program_run.h"
#include "sanitizer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Own and foreign lists carry entries for the same days, so the dates cannot tell which folder was
// read; only the names can.
const QByteArray kOwnBirthdays = "14.12.1980 Herr Max Mustermann\r\n";
const QByteArray kOwnAppointments = "14.12.0000 Weihnachtsfeier\r\n12.12.2025 @Vorbei\r\n";
// Someone else's lists in the current folder of the run.
const QByteArray kOtherBirthdays = "14.12.1970 Herr Fremder\r\n";
// The "@" entry expired two days before 14.12.2025, so a purge in the wrong folder would change
// these bytes.
const QByteArray kOtherAppointments = "14.12.0000 Fremder Termin\r\n12.12.2025 @Fremd vorbei\r\n";

// Takes the name as raw bytes straight to open(), because a QString cannot carry a byte that is no
// UTF-8. A failed ASSERT leaves only this helper; the calling test runs on. The mode counts only
// when the file is created, and the umask still applies.
void WriteBytes(const QByteArray &name, const QByteArray &bytes, mode_t mode = 0644) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << name.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// A file that cannot be opened gives the same empty array as an empty file. AutoCloseHandle passes
// the descriptor to the QFile, which closes it on return.
QByteArray ReadBytes(const QByteArray &name) {
    QFile file;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

} // namespace

TEST(ProgramFolderName, NoUtf8NameStillReadsAndPurgesItsOwnListFiles) {
    ProgramFolder elsewhere;
    elsewhere.write("Wiegenfestwacht.dat", kOtherBirthdays);
    elsewhere.write("Termine.dat", kOtherAppointments);
    QTemporaryDir top;
    // "Programm" with a Latin-1 "ü": bytes that are no UTF-8, as Qt cannot spell them.
    const QByteArray folder = QFile::encodeName(top.path()) + "/Pro\xFCgramm";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    WriteBytes(folder + "/wiegenfestwacht", ReadBytes(WFW_BIN_DIR "/wiegenfestwacht"), 0755);
    WriteBytes(folder + "/Wiegenfestwacht.dat", kOwnBirthdays);
    WriteBytes(folder + "/Termine.dat", kOwnAppointments);

    // The command is a QString too, so the shell makes the odd byte itself: printf turns octal 374
    // into 0xFC, the byte in the folder name above.
    const ProgramResult result = elsewhere.runScript(
        QStringLiteral("cd \"$1\" && exec '%1' '2025-12-14 08:00:00' "
                       "\"$(printf '%2/Pro\\374gramm')/wiegenfestwacht\" /g /t /n")
            .arg(WFW_ON_DAY, top.path()));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("Heute, am 14.12.2025, hat Herr Max Mustermann"))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("Heute: Weihnachtsfeier")) << result.out.toStdString();
    // One word covers both foreign lists: "Herr Fremder" and "Fremder Termin" both contain it.
    EXPECT_FALSE(result.out.contains("Fremd")) << result.out.toStdString();
    EXPECT_EQ(ReadBytes(folder + "/Termine.dat"), "14.12.0000 Weihnachtsfeier\r\n")
        << "the expired entry is purged from the program's own list";
    EXPECT_EQ(elsewhere.read("Termine.dat"), kOtherAppointments);
    // Qt cannot remove a name it cannot spell.
    QProcess::execute("rm", {"-rf", "--", top.path()});
}

TEST(ProgramFolderName, WithoutProcTheProgramStopsAndReadsNothing) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "hiding /proc needs a mount namespace, made as root";
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's own run-time needs /proc";
    ProgramFolder program;
    ProgramFolder elsewhere;
    elsewhere.write("Wiegenfestwacht.dat", kOtherBirthdays);
    elsewhere.write("Termine.dat", kOtherAppointments);
    // The private mount namespace keeps the empty tmpfs over /proc away from the rest of the
    // system. The program's path follows the inner script as its $0, so it needs no quoting inside
    // that script.
    const ProgramResult result = elsewhere.runScript(
        QStringLiteral("cd \"$1\" && exec unshare -m --propagation private sh -c "
                       "'mount -t tmpfs none /proc && exec \"$0\" /g /t /n' '%1'")
            .arg(program.file("wiegenfestwacht")));
    EXPECT_EQ(result.exitCode, 2) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("findet seinen eigenen Programmordner nicht"))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    // The expired "@" entry is still there, so no purge fell back to the current folder.
    EXPECT_EQ(elsewhere.read("Termine.dat"), kOtherAppointments);
}
