/*
 * Starts a private dbus-daemon listening on a socket in the runtime folder, waits until that
 * socket file exists, and then opens a Qt connection to it under its own name. The destructor
 * closes that named connection before it stops the daemon. SetActivationEnvironment sends its call
 * over the same connection, so it needs a successful Start first.
 */
#include "PrivateSessionBus.h"

#include "XSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>

PrivateSessionBus::PrivateSessionBus(const QString& runtimeFolder)
    : socket_(runtimeFolder + "/bus"), address_("unix:path=" + socket_),
      connectionName_("jolvex-test-" + runtimeFolder) {}

PrivateSessionBus::~PrivateSessionBus() {
    if (daemon_ && QDBusConnection(connectionName_).isConnected())
        QDBusConnection::disconnectFromBus(connectionName_);
    StopProcess(daemon_.get());
}

bool PrivateSessionBus::Start(const QProcessEnvironment& environment) {
    daemon_ = std::make_unique<QProcess>();
    daemon_->setProcessEnvironment(environment);
    daemon_->setStandardInputFile(QProcess::nullDevice());
    daemon_->setProcessChannelMode(QProcess::SeparateChannels);
    daemon_->start("dbus-daemon", {"--session", "--nofork", "--address=" + address_});
    // A started process is not yet a listening bus, so waiting for the socket file keeps
    // connectToBus from running ahead of the daemon.
    if (!daemon_->waitForStarted(10000) ||
        !WaitUntil([&] { return QFile::exists(socket_); }, 10000))
        return false;
    return QDBusConnection::connectToBus(address_, connectionName_).isConnected();
}

bool PrivateSessionBus::SetActivationEnvironment(const QMap<QString, QString>& variables) const {
    // Registering the map type lets the QVariant below travel as a D-Bus string-to-string
    // dictionary.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage update =
        QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "UpdateActivationEnvironment");
    update << QVariant::fromValue(variables);
    return QDBusConnection(connectionName_).call(update).type() == QDBusMessage::ReplyMessage;
}
