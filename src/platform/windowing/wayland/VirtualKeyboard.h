#pragma once

#include <QElapsedTimer>

#include <memory>

class WaylandConnection;
struct zwp_virtual_keyboard_v1;

// Ctrl+V through the compositor's virtual-keyboard protocol (wlroots compositors such as sway,
// which have no RemoteDesktop portal). The keyboard has a keymap of its own with just Control
// and V, so the keys mean the same whatever the user's layout. It lives as long as the program:
// a keyboard that goes away can take the focus from the window the user is typing in.
class VirtualKeyboard {
public:
    // Null when the compositor offers no virtual keyboards to this program.
    static std::unique_ptr<VirtualKeyboard> create(WaylandConnection& connection);
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // Ctrl+V to the window with the keyboard focus, after every request sent before (a new
    // clipboard on the same connection comes first); false when the compositor refused us.
    bool sendCtrlV();

private:
    VirtualKeyboard(WaylandConnection& connection, zwp_virtual_keyboard_v1* keyboard);
    void key(unsigned evdevCode, bool pressed);

    WaylandConnection& connection_;
    zwp_virtual_keyboard_v1* keyboard_;
    QElapsedTimer clock_; // the keys' times, in milliseconds
};
