#pragma once

#include <QMap>
#include <QProcess>
#include <QString>

#include <memory>

// A D-Bus session bus of the test's own, in a runtime folder: the desktop portal and the
// compositor's services live on it, and the programs the bus starts get the environment given
// to SetActivationEnvironment.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const QString& runtimeFolder);
    ~PrivateSessionBus();

    bool Start(const QProcessEnvironment& environment);
    QString Address() const { return address_; }
    // The name of the test's own connection to the bus (QDBusConnection(name)).
    QString ConnectionName() const { return connectionName_; }
    // Services the bus starts from now on (the portal and its dialogs) get these variables.
    bool SetActivationEnvironment(const QMap<QString, QString>& variables) const;

private:
    QString socket_;
    QString address_;
    QString connectionName_;
    std::unique_ptr<QProcess> daemon_;
};
