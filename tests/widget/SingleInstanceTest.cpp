#include "app/SingleInstance.h"

#include "support/TempTree.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.Path()).constData(), 0700), 0);
        environment.insert("XDG_RUNTIME_DIR", runtime.Path());
        environment.insert("TMPDIR", temporary.Path());
    }
    // Whether a start for `library` would run, asked from another thread as another process
    // would (the blocking wait for an answer must not stop this thread's event loop).
    bool StartsAsFirst(const QString& library, BarCommand command = BarCommand::Show) {
        std::future<bool> first = std::async(std::launch::async, [&] {
            SingleInstance instance(library, command, environment);
            return instance.isFirst();
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return first.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            30000));
        return first.get();
    }

    TempTree runtime;
    TempTree temporary;
    QProcessEnvironment environment;
};

TEST_F(SingleInstanceTest, ASecondStartForTheSameLibraryTellsTheFirstItsCommand) {
    SingleInstance first("/home/u/数据", BarCommand::Show, environment);
    ASSERT_TRUE(first.isFirst());
    EXPECT_TRUE(SingleInstance::socketPath("/home/u/数据", environment)
                    .startsWith(runtime.Path() + "/jolvex-"));
    QList<BarCommand> received;
    QObject::connect(&first, &SingleInstance::commandReceived,
                     [&](BarCommand command) { received << command; });
    const QList<BarCommand> sent{BarCommand::Show, BarCommand::Hide, BarCommand::Toggle,
                                 BarCommand::Quit};
    for (BarCommand command : sent)
        EXPECT_FALSE(StartsAsFirst("/home/u/数据", command));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == sent.size(); }, 5000));
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(StartsAsFirst("/home/u/other")) << "another library runs beside it";
}

// What earlier versions send is understood; a word that names no command gets no answer, and
// the start that sent it runs on its own.
TEST_F(SingleInstanceTest, OnlyTheKnownRequestsAreAnswered) {
    SingleInstance first("/lib", BarCommand::Show, environment);
    ASSERT_TRUE(first.isFirst());
    QList<BarCommand> received;
    QObject::connect(&first, &SingleInstance::commandReceived,
                     [&](BarCommand command) { received << command; });
    const QString path = SingleInstance::socketPath("/lib", environment);
    for (const QByteArray& request : {QByteArray("jolvex show\n"), QByteArray("jolvex jump\n"),
                                      QByteArray("jolvex quit"), QByteArray("show\n")}) {
        // Asked from another thread, as another process would: this thread's event loop
        // serves the request meanwhile. The server ends every connection it answers; one it
        // cannot read a line from stays open until the caller gives up.
        std::future<QByteArray> answer = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(3000))
                return QByteArray("no connection");
            socket.write(request);
            socket.waitForBytesWritten(3000);
            QByteArray read;
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(1000))
                read += socket.readAll();
            return read + socket.readAll();
        });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            10000));
        EXPECT_EQ(answer.get(),
                  request == "jolvex show\n" ? QByteArray("jolvex ok\n") : QByteArray())
            << request.constData();
    }
    EXPECT_EQ(received, QList<BarCommand>{BarCommand::Show});
}

// A socket file whose program ended without removing it: the file stays, nobody listens.
void LeaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(),
                 sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

TEST_F(SingleInstanceTest, AStaleSocketIsTakenOver) {
    LeaveStaleSocket(SingleInstance::socketPath("/lib", environment));
    EXPECT_TRUE(StartsAsFirst("/lib"));
}

// Earlier versions left "jolvex-<uid>-<hash>" sockets in the temporary folder at every unclean
// end: a start removes this user's that nobody answers on, and leaves the rest.
TEST_F(SingleInstanceTest, SocketsEarlierVersionsLeftInTheTemporaryFolderGo) {
    const QString prefix = QString("jolvex-%1-").arg(::getuid());
    LeaveStaleSocket(temporary / (prefix + "aaaa"));
    LeaveStaleSocket(temporary / (prefix + "bbbb"));
    temporary.Write(prefix + "plain", "not a socket");
    temporary.Write(QString("jolvex-%1-cccc").arg(::getuid() + 1), "");
    QLocalServer running; // an earlier version that still runs
    ASSERT_TRUE(running.listen(temporary / (prefix + "dddd")));
    EXPECT_TRUE(StartsAsFirst("/lib"));
    EXPECT_FALSE(QFileInfo::exists(temporary / (prefix + "aaaa")));
    EXPECT_FALSE(QFileInfo::exists(temporary / (prefix + "bbbb")));
    EXPECT_TRUE(QFileInfo::exists(temporary / (prefix + "plain"))) << "only sockets go";
    EXPECT_TRUE(QFileInfo::exists(temporary / QString("jolvex-%1-cccc").arg(::getuid() + 1)));
    EXPECT_TRUE(QFileInfo::exists(temporary / (prefix + "dddd"))) << "it still answers";
}

// Whatever listens there without answering as Jolvex does cannot keep Jolvex from starting.
TEST_F(SingleInstanceTest, AListenerThatIsNoJolvexIsTakenOver) {
    const QString path = SingleInstance::socketPath("/lib", environment);
    for (const QByteArray& reply : {QByteArray("hello\n"), QByteArray()}) {
        QLocalServer impostor;
        ASSERT_TRUE(impostor.listen(path));
        QObject::connect(&impostor, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = impostor.nextPendingConnection();
            if (!reply.isEmpty())
                socket->write(reply);
        });
        EXPECT_TRUE(StartsAsFirst("/lib")) << reply.constData();
    }
}

// The socket never lies where another account could have put it: a runtime folder others may
// enter is not used, and a fallback folder someone else could enter leaves no socket at all.
TEST_F(SingleInstanceTest, TheSocketLivesInAFolderOnlyThisUserMayEnter) {
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.Path()).constData(), 0755), 0);
    const QString fallback = temporary / QString("jolvex-%1").arg(::getuid());
    const QString path = SingleInstance::socketPath("/lib", environment);
    EXPECT_TRUE(path.startsWith(fallback + "/jolvex-")) << path.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fallback).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_EQ(::chmod(QFile::encodeName(fallback).constData(), 0777), 0);
    EXPECT_TRUE(SingleInstance::socketPath("/lib", environment).isEmpty());
    EXPECT_TRUE(StartsAsFirst("/lib")) << "without a socket every start runs";
    environment.remove("XDG_RUNTIME_DIR");
    EXPECT_TRUE(SingleInstance::socketPath("/lib", environment).isEmpty());
}
} // namespace
