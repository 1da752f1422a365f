/*
 * Implements the window-and-pointer interface over Qt alone, and puts together the Qt-only
 * platform from its five Qt-backed parts. Tags live as Qt properties on the widgets, lookups under
 * the pointer only find this program's top-level windows, and press watching is handed to a 10 ms
 * poller over Qt's button state.
 */
#include "platform/windowing/QtWindowSystem.h"

#include "platform/windowing/Platform.h"
#include "platform/windowing/QtClipboard.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

// The poller asks leftOrRightButtonDown on each tick; watching only begins once watchButtonPresses
// passes a non-empty callback.
QtWindowSystem::QtWindowSystem() : poller_([this] { return leftOrRightButtonDown(); }) {}

void QtWindowSystem::makeNonActivatingWindow(QWidget* window, WindowRole role) {
    applyNonActivatingFlags(window, role);
}

void QtWindowSystem::raiseTopmost(QWidget* window) {
    if (window->isVisible())
        window->raise();
}

void QtWindowSystem::setWindowTag(QWidget* window, std::uint32_t tag) {
    storeTagProperty(window, tag);
}

std::uint32_t QtWindowSystem::windowTagUnderCursor() {
    // Windows of other programs are unknown to Qt, so over them the result is 0.
    return tagProperty(QApplication::topLevelAt(QCursor::pos()));
}

bool QtWindowSystem::pointerOverOwnWindow() {
    return QGuiApplication::topLevelAt(QCursor::pos()) != nullptr;
}

bool QtWindowSystem::leftOrRightButtonDown() {
    // Qt's mouse-button state, limited to the left and right buttons.
    return QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
}

QPoint QtWindowSystem::cursorPos() {
    return QCursor::pos();
}

void QtWindowSystem::setCursorPos(const QPoint& position) {
    QCursor::setPos(position);
}

void QtWindowSystem::watchButtonPresses(std::function<void()> onPress) {
    // Passing an empty function stops the poller's timer.
    poller_.watch(std::move(onPress));
}

KeyboardAccess QtWindowSystem::keyboardAccess() {
    // With no keyboard grab available, the search window has to take the focus itself.
    return KeyboardAccess::Focus;
}

void QtWindowSystem::beep() {
    QApplication::beep();
}

std::unique_ptr<Platform> createQtOnlyPlatform() {
    // The Platform owns the five parts, and each accessor hands out a reference into it.
    return std::make_unique<Platform>(
        std::make_unique<QtWindowSystem>(), std::make_unique<QtInputInjection>(),
        std::make_unique<QtClipboard>(), std::make_unique<QtDesktop>(),
        std::make_unique<QtGlobalShortcut>());
}
