/*
 * Holds the Xlib display and xcb connection that the X11 parts share. On a Wayland session it also
 * makes the portal paste, with its permission token kept in the settings between starts, and opens
 * a Wayland connection of its own.
 */
#include "platform/windowing/x11/X11Session.h"

#include "platform/SettingsStore.h"
#include "platform/windowing/wayland/WaylandConnection.h"
#include "platform/windowing/x11/PortalPasteShortcut.h"

#include <X11/Xlib.h>

namespace {

const QString kRemoteDesktopToken = QStringLiteral("RemoteDesktopToken");

// The program runs through XWayland there: XTEST keys and X pointer events reach only the
// XWayland windows.
bool isWaylandSession() {
    // Either a non-empty WAYLAND_DISPLAY or a wayland session type is enough.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// The portal's permission, kept across starts where the portal can restore it.
RemoteDesktopPortal::TokenStore settingsTokenStore() {
    // The reader opens the store read-only and gives an empty string when the store or the key is
    // missing. The writer skips the write when the store cannot be opened, and closes it after
    // writing.
    return {[] {
                const auto store = SettingsStore::open(false);
                return store ? store->readString(kRemoteDesktopToken).value_or(QString())
                             : QString();
            },
            [](const QString& token) {
                if (const auto store = SettingsStore::open(true)) {
                    store->writeString(kRemoteDesktopToken, token);
                    store->close();
                }
            }};
}

} // namespace

X11Session::X11Session(Display* display, xcb_connection_t* connection)
    : display_(display), connection_(connection), onWayland_(isWaylandSession()) {
    if (!onWayland_)
        return;
    // The atoms are interned on the shared display. prepare runs once, at session start, ahead of
    // any paste.
    portalPaste_ = std::make_unique<PortalPasteShortcut>(XInternAtom(display_, "CLIPBOARD", False),
                                                         XInternAtom(display_, "TARGETS", False),
                                                         settingsTokenStore());
    portalPaste_->prepare();
    wayland_ = WaylandConnection::open();
}

X11Session::~X11Session() = default;
