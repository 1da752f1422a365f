#pragma once

// Synthetic input for the window that has the keyboard focus or lies under the pointer.
// The Qt-only platform has none: QtInputInjection sends nothing and says so.
class InputInjection {
public:
    virtual ~InputInjection() = default;

    // A synthetic press and release of the left button where the pointer is.
    virtual void sendLeftClick() = 0;
    // Ctrl+V to the window that has the keyboard focus, as four synthetic key events. False
    // when the keys could not be sent (on a Wayland session: no permission from the desktop);
    // the clipboard is left as it is for the user to paste.
    virtual bool sendPasteShortcut() = 0;
};

class QtInputInjection : public InputInjection {
public:
    void sendLeftClick() override {}
    bool sendPasteShortcut() override { return false; }
};
