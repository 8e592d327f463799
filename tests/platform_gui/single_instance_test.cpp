// SPDX-License-Identifier: GPL-3.0-or-later
// One window per program folder: a second start hands over to the first and ends; a channel
// left behind is taken over; only "nach vorn" from the same user brings a window forward.
#include "platform_gui/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace wfw;

namespace {

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }
    int argc_ = 1;
    char name_[16] = "wfw_tests";
    char *argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
    QTemporaryDir runtime_; // made for the user alone, as the session's is
};

// A socket connected to path, or -1.
int Connect(const QByteArray &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(SingleInstanceTest, SecondStartBringsTheFirstToTheFront) {
    int calls = 0;
    auto first = std::make_unique<SingleInstance>(QStringLiteral("/home/anna/Listen/"));
    EXPECT_TRUE(first->SocketPath().startsWith(QFile::encodeName(runtime_.path()) + '/'));
    EXPECT_FALSE(first->HandOverToRunning());
    first->Listen([&calls] { ++calls; });
    struct stat info {};
    ASSERT_EQ(::stat(first->SocketPath().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(SingleInstance(QStringLiteral("/home/anna/Listen/")).HandOverToRunning());
    EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }));
    // Another folder's window is another window.
    EXPECT_FALSE(SingleInstance(QStringLiteral("/home/anna/Andere/")).HandOverToRunning());
    EXPECT_EQ(calls, 1);

    // A window that ends takes its channel along.
    const QByteArray path = first->SocketPath();
    first.reset();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(path)));
    EXPECT_FALSE(SingleInstance(QStringLiteral("/home/anna/Listen/")).HandOverToRunning());
}

TEST_F(SingleInstanceTest, ChannelLeftBehindIsTakenOverAndOnlyNachVornCounts) {
    SingleInstance instance(QStringLiteral("/srv/listen/"));
    // A window killed before it closed its channel left the socket behind.
    {
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, instance.SocketPath().constData(),
                    size_t(instance.SocketPath().size()));
        ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(stale);
    }
    EXPECT_FALSE(instance.HandOverToRunning());
    int calls = 0;
    instance.Listen([&calls] { ++calls; });

    const auto send = [&instance](const QList<QByteArray> &pieces) {
        const int fd = Connect(instance.SocketPath());
        EXPECT_GE(fd, 0);
        for (const QByteArray &piece : pieces) {
            EXPECT_EQ(::send(fd, piece.constData(), size_t(piece.size()), 0), piece.size());
            QTest::qWait(20);
        }
        ::close(fd);
    };
    send({"irgendwas\n"});
    send({"nach"});
    QTest::qWait(100);
    EXPECT_EQ(calls, 0);
    send({"nach ", "vorn\n"}); // in pieces, as a busy system may bring it
    EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }));
}

TEST_F(SingleInstanceTest, WhatIsNoSocketOfTheUserStaysAndTheSessionFolderMustBePrivate) {
    // A file in the channel's place is no channel: it stays, and the window opens alone.
    SingleInstance instance(QStringLiteral("/srv/listen/"));
    QFile file(QFile::decodeName(instance.SocketPath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Daten");
    file.close();
    EXPECT_FALSE(instance.HandOverToRunning());
    instance.Listen([] {});
    EXPECT_EQ(Connect(instance.SocketPath()), -1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "Daten");

    // A runtime folder others may enter is not used: the temporary folder is.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime_.path()).constData(), 0755), 0);
    EXPECT_TRUE(SingleInstance(QStringLiteral("/srv/listen/"))
                    .SocketPath()
                    .startsWith(QFile::encodeName(QDir::tempPath()) + '/'));
}

} // namespace
