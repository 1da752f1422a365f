#pragma once

#include <memory>

typedef struct _XDisplay Display; // Xlib's, without its macros in every includer
struct xcb_connection_t;
class PortalPasteShortcut;
class WaylandConnection;

// What the X11 parts of the platform share: Qt's display, and on a Wayland session (the
// program runs through XWayland) the program's own Wayland connection and the portal's paste,
// which the clipboard tells when it has taken the clipboard.
class X11Session {
public:
    X11Session(Display* display, xcb_connection_t* connection);
    ~X11Session();

    Display* display() const { return display_; }
    // The same connection as Qt's, without Xlib's error handler.
    xcb_connection_t* connection() const { return connection_; }
    // Wayland sessions only; null elsewhere, or where the compositor refused a connection.
    WaylandConnection* wayland() const { return wayland_.get(); }
    // Wayland sessions only (null elsewhere): Ctrl+V through the RemoteDesktop portal.
    PortalPasteShortcut* portalPaste() const { return portalPaste_.get(); }
    bool onWayland() const { return onWayland_; }

private:
    Display* display_;
    xcb_connection_t* connection_;
    bool onWayland_;
    std::unique_ptr<PortalPasteShortcut> portalPaste_;
    std::unique_ptr<WaylandConnection> wayland_;
};
