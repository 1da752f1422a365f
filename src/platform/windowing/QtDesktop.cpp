/*
 * Shows a path in the file manager by opening the folder that folderOf gives for it, through the
 * desktop's URL handler; nothing is selected, and `failed` runs at once when the open fails.
 */
#include "platform/windowing/Desktop.h"

#include "platform/FileSystem.h"

#include <QDesktopServices>
#include <QUrl>

void QtDesktop::showInFileManager(const QString& path, std::function<void()> failed) {
    if (!openFolder(folderOf(path)))
        failed();
}

bool QtDesktop::openFolder(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
