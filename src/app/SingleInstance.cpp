#include "app/SingleInstance.h"

#include "platform/Logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// What each side says: the caller asks, a running Jolvex answers.
// A request is "jolvex <command>\n"; earlier versions know "jolvex show\n" alone.
const QByteArray kRequestStart = "jolvex ";
const QByteArray kAnswer = "jolvex ok\n";
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 3000;

// `folder` exists, is a folder of this user's (not a link) and nobody else may enter it.
bool isPrivateFolder(const QString& folder) {
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The folder the socket goes in: $XDG_RUNTIME_DIR when it is private as it should be, else
// "jolvex-<uid>" under the temporary folder, made private. Empty when neither can be had: a
// folder of that name that someone else made is never used.
QString privateFolder(const QProcessEnvironment& environment) {
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (QFileInfo(runtime).isAbsolute() && isPrivateFolder(runtime))
        return runtime;
    const QString temporary = environment.value(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    const QString folder =
        QDir(temporary).filePath(QStringLiteral("jolvex-%1").arg(QString::number(::getuid())));
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return isPrivateFolder(folder) ? folder : QString();
}
} // namespace

QString SingleInstance::socketPath(const QString& libraryFolder,
                                   const QProcessEnvironment& environment) {
    const QString folder = privateFolder(environment);
    if (folder.isEmpty())
        return {};
    const QByteArray hash =
        QCryptographicHash::hash(libraryFolder.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/jolvex-") + QString::fromLatin1(hash.left(20));
}

void SingleInstance::sweepOldSockets(const QProcessEnvironment& environment) {
    // Earlier versions listened at "jolvex-<uid>-<hash>" right in the temporary folder, and
    // every unclean end left one behind. Those that are this user's and that nobody answers
    // on go.
    const QDir temporary(environment.value(QStringLiteral("TMPDIR"), QStringLiteral("/tmp")));
    const QString prefix = QStringLiteral("jolvex-%1-").arg(QString::number(::getuid()));
    for (const QString& name : temporary.entryList({prefix + QLatin1Char('*')}, QDir::System)) {
        const QString path = temporary.filePath(name);
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kConnectMs)) {
            probe.disconnectFromServer();
            continue; // an earlier version still runs there
        }
        QFile::remove(path);
    }
}

SingleInstance::SingleInstance(const QString& libraryFolder, BarCommand command,
                               const QProcessEnvironment& environment) {
    const QString path = socketPath(libraryFolder, environment);
    if (path.isEmpty()) {
        // Without a private folder a second start cannot be told apart: each start runs.
        qCWarning(lcFiles) << "no private folder for the single-instance socket";
        return;
    }
    if (askRunningProgram(path, command)) {
        first_ = false;
        return;
    }
    // Only the start that runs tidies up after earlier versions; a second start just ends.
    sweepOldSockets(environment);
    listen(path);
}

bool SingleInstance::askRunningProgram(const QString& path, BarCommand command) {
    QLocalSocket other;
    other.connectToServer(path);
    if (!other.waitForConnected(kConnectMs))
        return false; // nobody listens: a socket left by a program that ended is taken over
    other.write(kRequestStart + barCommandWord(command) + '\n');
    if (!other.waitForBytesWritten(kConnectMs))
        return false;
    QByteArray answer;
    while (answer.size() < kAnswer.size() && other.waitForReadyRead(kAnswerMs))
        answer += other.readAll();
    other.disconnectFromServer();
    if (answer.startsWith(kAnswer))
        return true;
    qCWarning(lcFiles) << "the single-instance socket answered as no Jolvex does, taken over:"
                       << path;
    return false;
}

void SingleInstance::listen(const QString& path) {
    QLocalServer::removeServer(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(path)) {
        qCWarning(lcFiles) << "the single-instance socket could not be made:" << path
                           << server_.errorString();
        return;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
            serve(socket); // the request may have come with the connection
        }
    });
}

void SingleInstance::serve(QLocalSocket* socket) {
    if (!socket->canReadLine())
        return;
    const QByteArray line = socket->readLine();
    const std::optional<BarCommand> command =
        line.startsWith(kRequestStart) && line.endsWith('\n')
            ? barCommandFromWord(line.mid(kRequestStart.size()).chopped(1))
            : std::nullopt;
    if (command) {
        socket->write(kAnswer);
        socket->flush();
        emit commandReceived(*command);
    }
    socket->disconnectFromServer();
}
