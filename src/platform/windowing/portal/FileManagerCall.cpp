/*
 * Asks the session bus's FileManager1 service to show the item at `path` selected in its folder.
 * If there is no bus, or the asynchronous call ends in an error, it opens the folder from
 * `folderOf(path)` through `openFolder` instead. `failed` runs only when that fallback fails too.
 */
#include "platform/windowing/portal/FileManagerCall.h"

#include "platform/FileSystem.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QUrl>

void FileManagerCall::showInFileManager(const QString& path, std::function<void()> failed) {
    const QString folder = folderOf(path);
    // Captured by value, so it is still usable when the watcher's lambda runs after this method
    // has returned.
    auto openFolderInstead = [folder, failed] {
        if (!openFolder(folder))
            failed();
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderInstead();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id; the startup id is left empty.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The answer comes on the event loop; the watcher goes with it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, openFolderInstead] {
                         if (watcher->isError())
                             openFolderInstead();
                         watcher->deleteLater();
                     });
}
