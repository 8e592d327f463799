// SPDX-License-Identifier: GPL-3.0-or-later
// Files on disk: names as bytes, atomic replacement that keeps owner and mode and says what
// went wrong in German, and the lock of the list files' writers.
#include "common/FileSystem.h"
#include "sanitizer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wfw;

namespace {

// Gives the file's whole contents for comparison. A file that cannot be opened yields the marker
// "<fehlt>", so a missing file is told apart from an empty one, which yields no bytes.
QByteArray Bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

TEST(FileSystem, NamesThatAreNoUtf8KeepTheirBytes) {
    // The byte E4 followed by a space is no valid UTF-8. It is kept as the lone low surrogate
    // U+DC00 + E4 = U+DCE4, which valid UTF-8 never decodes to, so PathBytes can turn it back into
    // the same byte. C3 BC is valid and becomes an ordinary ü.
    const QByteArray raw("Kalender \xE4 \xC3\xBC.ics"); // Latin-1 ä, then UTF-8 ü
    const QString name = PathFromBytes(raw);
    EXPECT_EQ(name, QStringLiteral("Kalender \xDCE4 ü.ics"));
    EXPECT_EQ(PathBytes(name), raw);
    // In UTF-16 the emoji is a surrogate pair too. It must come out as its normal UTF-8 sequence
    // and not be mistaken for kept raw bytes.
    EXPECT_EQ(PathBytes(QStringLiteral("Grüße 😀")), QStringLiteral("Grüße 😀").toUtf8());
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + name;
    ASSERT_TRUE(WriteFileAtomic(path, "BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(IsRegularFile(path));
    EXPECT_EQ(ReadFileBytes(path), "BEGIN:VCALENDAR\r\n");
    // The file has the very bytes as its name.
    EXPECT_EQ(access((QFile::encodeName(dir.path()) + "/" + raw).constData(), F_OK), 0);
}

// The home folder matches with or without a slash at its end, and the folder shown loses its own
// last slash, except for the root, which stays "/".
TEST(FileSystem, FolderForMessageShortensTheHomeFolderToTilde) {
    const struct {
        const char *folder, *home, *shown;
    } cases[] = {
        {"/home/anna/.local/share/wiegenfestwacht/", "/home/anna",
         "~/.local/share/wiegenfestwacht"},
        {"/home/anna/Listen", "/home/anna/", "~/Listen"},
        {"/home/anna/", "/home/anna", "~"},
        {"/home/annabell/Listen/", "/home/anna", "/home/annabell/Listen"}, // only whole names
        {"/opt/wfw/", "/home/anna", "/opt/wfw"},
        {"/opt/wfw/", "/", "/opt/wfw"}, // no home folder: nothing is "~"
        {"/opt/wfw/", "", "/opt/wfw"},
        {"/", "/home/anna", "/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderForMessage(QString::fromUtf8(c.folder), QString::fromUtf8(c.home)),
                  QString::fromUtf8(c.shown))
            << c.folder << " under " << c.home;
}

TEST(FileSystem, FileTooLargeForTheMemoryIsClosedAgain) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer stops at an allocation this large instead of failing it";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/riesig.ics");
    {
        // The inner block closes this handle before the open files are counted. The 64-bit type is
        // needed because the size, 2 to the 42nd or 4 TiB, does not fit in an int.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(1) << 42)); // sparse: no room taken on the disk
    }
    // Counts the entries in the process's own descriptor folder. Listing it needs a descriptor as
    // well, but that adds the same to both counts, so comparing them stays valid.
    const auto openFiles = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const qsizetype before = openFiles();
    EXPECT_THROW(ReadFileBytes(path), std::bad_alloc);
    // The exception leaves ReadFileBytes midway. An equal count shows that the file opened there
    // was closed while the stack unwound.
    EXPECT_EQ(openFiles(), before);
}

// A reader with a largest size reads a file or pipe up to it, and one beyond it not at all.
TEST(FileSystem, PieceReaderPassesOverWhatIsLargerThanItsBound) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/k.ics");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("0123456789"), 10);
    file.close();
    // Each call asks for the bytes after those already collected, four at most, so ten bytes need
    // at least three calls. A result of 0 or less ends the loop.
    const auto readAll = [](const PieceReader &reader) {
        char buffer[4];
        QByteArray bytes;
        for (qsizetype got; (got = reader.ReadAt(bytes.size(), buffer, 4)) > 0;)
            bytes.append(buffer, got);
        return bytes;
    };
    // A pipe cannot be read twice: it is read whole, and counted as it comes.
    const auto throughPipe = [](qint64 largest) {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        // Ten bytes fit into the pipe's buffer, so this write does not wait for a reader. The
        // writing end is closed next, since otherwise reading would never meet the end of the
        // data.
        EXPECT_EQ(::write(ends[1], "0123456789", 10), 10);
        ::close(ends[1]);
        // The path names the descriptor ends[0], so that must stay open until the reader has been
        // built. Only then is the test's own copy closed.
        auto reader =
            std::make_unique<PieceReader>(QStringLiteral("/proc/self/fd/%1").arg(ends[0]), largest);
        ::close(ends[0]);
        return reader;
    };
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "file");
        const auto open = [&](qint64 largest) {
            return pipe ? throughPipe(largest) : std::make_unique<PieceReader>(path, largest);
        };
        // With -1 there is no bound, and 10 is exactly the size of the data: the bound itself is
        // still allowed. The bound 9 further down is the first that is too small.
        for (const qint64 largest : {qint64(-1), qint64(10)}) {
            const auto reader = open(largest);
            EXPECT_FALSE(reader->TooLarge()) << largest;
            EXPECT_EQ(readAll(*reader), "0123456789") << largest;
        }
        const auto tooLarge = open(9);
        EXPECT_TRUE(tooLarge->TooLarge());
        EXPECT_EQ(readAll(*tooLarge), "");
    }
}

TEST(FileSystem, FullDiskSaysSoInGermanAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QByteArray disk = QFile::encodeName(dir.path());
    // Mounting over the temporary folder confines the full disk to this test. The old file of five
    // bytes fits into 64 KiB, the 200 KiB written later cannot.
    ASSERT_EQ(mount("tmpfs", disk.constData(), "tmpfs", 0, "size=64k"), 0)
        << "a small disk of its own (the test runs as root)";
    const QString path = dir.path() + QStringLiteral("/Termine.dat");
    ASSERT_TRUE(WriteFileAtomic(path, "alt\r\n"));
    try {
        WriteFileAtomic(path, QByteArray(200 * 1024, 'x'));
        ADD_FAILURE() << "the write did not fail";
    } catch (const FileError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Die Datei %1 kann nicht geschrieben werden: Auf dem "
                                 "Datenträger ist kein Platz mehr.")
                      .arg(path));
    }
    EXPECT_EQ(Bytes(path), "alt\r\n");
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Termine.dat"});
    umount(disk.constData());
}

TEST(FileSystem, ChangedMeanwhileReplacesNothing) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Termine.dat");
    ASSERT_TRUE(WriteFileAtomic(path, "alt\r\n"));
    // The function passed in has the last word on the replacement: on false the call returns
    // false, the old contents stay and no temporary file remains.
    EXPECT_FALSE(WriteFileAtomic(path, "neu\r\n", [] { return false; }));
    EXPECT_EQ(Bytes(path), "alt\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Termine.dat"});
    EXPECT_TRUE(WriteFileAtomic(path, "neu\r\n", [] { return true; }));
    EXPECT_EQ(Bytes(path), "neu\r\n");
}

TEST(FileSystem, LockWaitsForTheOtherWriter) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Termine.dat");
    ASSERT_TRUE(WriteFileAtomic(path, "alt\r\n"));
    // Another program holds the lock, writes, and lets go.
    QProcess holder;
    // The flock program runs the shell command only once it holds the lock on the same file, so
    // the word "gesperrt" on its output proves that the lock is taken. Appending with >> changes
    // the file in place, so both sides keep locking the same file.
    holder.start(QStringLiteral("flock"),
                 {path, QStringLiteral("-c"),
                  QStringLiteral("echo gesperrt; sleep 0.5; echo dazu >> '%1'").arg(path)});
    ASSERT_TRUE(holder.waitForReadyRead(10000)); // it holds the lock now
    {
        // The constructor has to block until the other process lets go, about half a second later.
        // Were it to return early, the line "dazu" would still be missing from the contents
        // compared next.
        const FileLock lock(path);
        EXPECT_EQ(Bytes(path), "alt\r\ndazu\n");
    }
    holder.waitForFinished();
}

} // namespace
