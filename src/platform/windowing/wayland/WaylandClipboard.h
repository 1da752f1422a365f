#pragma once

#include <functional>
#include <memory>

class ClipboardForms;
class WaylandConnection;

// Sets the Wayland clipboard directly through the compositor's data-control protocol (the
// standard ext_data_control_v1, or wlroots' zwlr_data_control_v1 before it), which KDE Plasma
// and wlroots compositors grant to clients without focus. There XWayland's copy of the X
// clipboard reaches Wayland windows only while an X window has the focus, which the program's
// windows never take. The program serves the data itself for as long as it holds the clipboard.
class WaylandClipboard {
public:
    // Null when the compositor offers neither protocol (GNOME).
    static std::unique_ptr<WaylandClipboard> create(WaylandConnection& connection);
    virtual ~WaylandClipboard() = default;

    // Takes the clipboard with `forms`; `taken` runs once the compositor has handled it, so
    // that a paste after that brings the new contents.
    virtual void set(ClipboardForms forms, std::function<void()> taken) = 0;
    // False once the compositor withdrew the protocol or the connection ended.
    virtual bool works() const = 0;
    // Whether the contents last set are still the clipboard's (no other program took it).
    virtual bool holdsClipboard() const = 0;
};
