#pragma once

#include "platform/windowing/GlobalShortcut.h"

#include <QSocketNotifier>

class GlobalShortcutsPortal;

#include <memory>
#include <vector>

struct xcb_connection_t;

// A key combination grabbed on the root window, through a connection of its own, so that its
// presses reach the program whatever window has the focus. Caps Lock and Num Lock do not
// matter. On a Wayland session XWayland never sees the keys typed into Wayland windows: the
// desktop binds the combination, through its GlobalShortcuts portal where it has one.
class X11GlobalShortcut : public GlobalShortcut {
public:
    X11GlobalShortcut(const char* displayName, bool onWayland);
    ~X11GlobalShortcut() override;
    X11GlobalShortcut(const X11GlobalShortcut&) = delete;
    X11GlobalShortcut& operator=(const X11GlobalShortcut&) = delete;

    ShortcutBinding bind(QKeyCombination keys, std::function<void()> onPressed,
                         std::function<void(ShortcutBinding)> answered) override;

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
    std::unique_ptr<GlobalShortcutsPortal> portal_; // Wayland sessions only
    xcb_connection_t* connection_ = nullptr;
    unsigned int root_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Grab> grabs_;
    unsigned int keycode_ = 0;
    unsigned int modifiers_ = 0;
    std::function<void()> onPressed_;
};

// The X key symbol of a Qt key (those keysymName names); 0 for any other.
unsigned long keysymOfQtKey(Qt::Key key);
