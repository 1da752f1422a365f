/*
 * Implements the clipboard over QGuiApplication's clipboard alone: file lists go in as a raw URI
 * list through the shared helper, and reading and writing go straight to Qt.
 */
#include "platform/windowing/QtClipboard.h"

#include "platform/windowing/QtWindowing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void QtClipboard::addFileListToMimeData(QMimeData* data, const QString& path) {
    addUriList(data, path);
}

void QtClipboard::setClipboard(std::unique_ptr<QMimeData> data) {
    // QClipboard::setMimeData takes ownership of the object, so the unique_ptr gives it up rather
    // than deleting it.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

const QMimeData* QtClipboard::clipboardContents() {
    return QGuiApplication::clipboard()->mimeData();
}
