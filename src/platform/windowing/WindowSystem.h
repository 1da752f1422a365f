#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>

class QWidget;

enum class WindowRole {
    Bar,   // the floating bar: managed by the window manager, kept above other windows
    Popup, // popups and the preview: placed exactly where asked, ignored by the manager
};

// How a window of the program that is typed into (the search) gets the keys.
enum class KeyboardAccess {
    Grab, // it grabs the keyboard as a menu does: the focus stays with the window that has it
    Focus // it must take the focus, and give it back when it closes
};

// The program's windows among the others on the screen, and the pointer over them.
// QtWindowSystem is what Qt alone can tell; a backend adds what its window system knows.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Marks a top-level window so that it never takes the keyboard focus, has no taskbar
    // entry and stays above other windows. Call before the window is first shown.
    virtual void makeNonActivatingWindow(QWidget* window, WindowRole role) = 0;
    // Puts the window on top of the others without activating it.
    virtual void raiseTopmost(QWidget* window) = 0;
    // Stores `tag` on the native top-level window, kept across re-creations of the window.
    virtual void setWindowTag(QWidget* window, std::uint32_t tag) = 0;
    // The tag of the top-level window under the pointer, of any program; 0 when it has none.
    virtual std::uint32_t windowTagUnderCursor() = 0;
    // Whether the pointer is over any window of this program, tagged or not (a dragged
    // picture's window, the preview).
    virtual bool pointerOverOwnWindow() = 0;
    // Whether the left or the right mouse button is down anywhere on the screen.
    virtual bool leftOrRightButtonDown() = 0;
    virtual QPoint cursorPos() = 0;
    virtual void setCursorPos(const QPoint& position) = 0;
    // Calls `onPress` for every press of the left or right button anywhere on the screen,
    // including presses over other programs; an empty function stops watching.
    virtual void watchButtonPresses(std::function<void()> onPress) = 0;
    virtual KeyboardAccess keyboardAccess() = 0;
    virtual void beep() = 0;
};
