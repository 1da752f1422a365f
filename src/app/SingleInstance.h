#pragma once

#include "app/BarCommand.h"

#include <QLocalServer>
#include <QObject>
#include <QProcessEnvironment>

class QLocalSocket;

// One running program per library: a second start tells the first what it was started for
// (bring its bar back, hide it, show or hide it, quit) and ends, instead of two bars writing
// the same Order.ini and Options.ini. The two meet at a
// socket in a folder only this user may enter ($XDG_RUNTIME_DIR, else a private folder of
// ours under the temporary folder). A socket that nobody answers on, or whose listener does
// not answer as this program does, is taken over: the program starts normally.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `command` is what this start asks of a program already running.
    explicit SingleInstance(
        const QString& libraryFolder, BarCommand command = BarCommand::Show,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // False when another start of this program folder runs; it has been told the command.
    bool isFirst() const { return first_; }

    // The socket for `libraryFolder`, in a folder that only this user may enter (made when
    // missing); empty when no such folder can be had.
    static QString socketPath(const QString& libraryFolder, const QProcessEnvironment& environment);

signals:
    // A later start asked this one for `command`.
    void commandReceived(BarCommand command);

private:
    // Asks whoever listens at `path` for `command`; true when a running Jolvex answered.
    static bool askRunningProgram(const QString& path, BarCommand command);
    void listen(const QString& path);
    // Removes the sockets earlier versions left in the temporary folder.
    static void sweepOldSockets(const QProcessEnvironment& environment);
    // Answers a caller's request once its line is in.
    void serve(QLocalSocket* socket);

    QLocalServer server_;
    bool first_ = true;
};
