/*
 * Builds a whole platform out of Qt calls and the shared QtWindowing helpers: windows are flagged
 * and tagged through Qt properties, pointer queries use QCursor and top-level lookups, and press
 * watching relies on the poller sampling leftOrRightButtonDown every 10 ms. It can only tell about
 * this program's own windows, and it sends no clicks or keys.
 */
#include "platform/windowing/QtOnlyPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMimeData>
#include <QWidget>

// The poller samples the button state through this object's own query, so presses show up only as
// the state Qt keeps.
QtOnlyPlatform::QtOnlyPlatform() : poller_([this] { return leftOrRightButtonDown(); }) {}

void QtOnlyPlatform::makeNonActivatingWindow(QWidget* window, WindowRole role) {
    applyNonActivatingFlags(window, role);
}

void QtOnlyPlatform::raiseTopmost(QWidget* window) {
    // Hidden windows are left alone.
    if (window->isVisible())
        window->raise();
}

void QtOnlyPlatform::setWindowTag(QWidget* window, std::uint32_t tag) {
    storeTagProperty(window, tag);
}

std::uint32_t QtOnlyPlatform::windowTagUnderCursor() {
    // topLevelAt gives null over any window that is not this program's, and tagProperty turns that
    // null into tag 0.
    return tagProperty(QApplication::topLevelAt(QCursor::pos()));
}

bool QtOnlyPlatform::pointerOverOwnWindow() {
    return QGuiApplication::topLevelAt(QCursor::pos()) != nullptr;
}

bool QtOnlyPlatform::leftOrRightButtonDown() {
    // Reads the button state Qt keeps from its own input events, masked to the left and right
    // buttons.
    return QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
}

QPoint QtOnlyPlatform::cursorPos() {
    return QCursor::pos();
}

void QtOnlyPlatform::setCursorPos(const QPoint& position) {
    QCursor::setPos(position);
}

void QtOnlyPlatform::watchButtonPresses(std::function<void()> onPress) {
    poller_.watch(std::move(onPress));
}

void QtOnlyPlatform::beep() {
    QApplication::beep();
}

void QtOnlyPlatform::addFileListToMimeData(QMimeData* data, const QString& path) {
    addUriList(data, path);
}

void QtOnlyPlatform::setClipboard(std::unique_ptr<QMimeData> data) {
    // QClipboard takes ownership of the released data.
    QGuiApplication::clipboard()->setMimeData(data.release());
}
