#pragma once

#include "platform/windowing/GlobalShortcut.h"

#include <QSocketNotifier>

#include <memory>
#include <vector>

struct xcb_connection_t;

// A key combination grabbed on the root window, through a connection of its own, so that its
// presses reach the program whatever window has the focus. Caps Lock and Num Lock do not
// matter. On a Wayland session XWayland never sees the keys typed into Wayland windows: the
// desktop must bind the combination.
class X11GlobalShortcut : public GlobalShortcut {
public:
    X11GlobalShortcut(const char* displayName, bool onWayland);
    ~X11GlobalShortcut() override;
    X11GlobalShortcut(const X11GlobalShortcut&) = delete;
    X11GlobalShortcut& operator=(const X11GlobalShortcut&) = delete;

    ShortcutBinding bind(QKeyCombination keys, std::function<void()> onPressed) override;

private:
    struct Grab {
        unsigned int keycode;
        unsigned int modifiers;
    };
    void releaseGrabs();
    void drain();
    // The key that types `keysym` without modifiers on the keyboard's layout now; 0 for none.
    unsigned int keycodeOf(unsigned long keysym) const;

    bool onWayland_;
    xcb_connection_t* connection_ = nullptr;
    unsigned int root_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Grab> grabs_;
    unsigned int keycode_ = 0;
    unsigned int modifiers_ = 0;
    std::function<void()> onPressed_;
};

// The X key symbol of a Qt key (letters, digits, function keys, space and the punctuation of
// a US keyboard); 0 for a key it does not know.
unsigned long keysymOfQtKey(Qt::Key key);
