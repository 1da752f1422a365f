#pragma once

#include "XSession.h"

#include <QPoint>
#include <QProcessEnvironment>

// A headless Wayland compositor with the XWayland server it starts, which the X clients (the
// program, xdotool) use; native Wayland clients get the same environment. Input goes in through
// the compositor, as a user's does: native windows see it too. One subclass per desktop.
class WaylandDesktop : public XSession {
public:
    bool IsWayland() const override { return true; }
    // What the desktop is called in messages ("GNOME (mutter)", "sway").
    virtual QString Name() const = 0;
    virtual void MoveTo(const QPoint& at) const = 0;
    // Whether the desktop's RemoteDesktop portal asks in a dialog at the program's start (GNOME;
    // KDE's lets a program outside a sandbox in without one), which takes the keyboard focus
    // while it is open.
    virtual bool AsksBeforeKeys() const = 0;
    // Whether the program's keys go through the desktop's RemoteDesktop portal (GNOME, KDE);
    // else through a virtual keyboard of its own (wlroots).
    virtual bool KeysThroughPortal() const = 0;
    // Turns on "allow remote interaction" in the portal's dialog and shares, or cancels.
    virtual void GrantPortalDialog() const {}
    virtual void DeclinePortalDialog() const {}

protected:
    WaylandDesktop() : XSession(NoServer{}) {}
    // What every client of the session runs with: the runtime folder (the sockets), the
    // desktop's name, the Wayland socket and XWayland's display once known; no Qt platform
    // forced, so that each program picks its own.
    QProcessEnvironment ClientEnvironment(const QString& runtime, const QString& desktop,
                                          const QString& waylandDisplay) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("XDG_CURRENT_DESKTOP", desktop);
        environment.insert("XDG_SESSION_TYPE", "wayland");
        environment.insert("WAYLAND_DISPLAY", waylandDisplay);
        if (!display_.isEmpty())
            environment.insert("DISPLAY", display_);
        return environment;
    }
};
