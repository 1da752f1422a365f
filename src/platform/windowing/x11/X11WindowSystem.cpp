/*
 * Adds X11 lookups to Qt's window system. Windows carry a tag in a 32-bit CARDINAL property:
 * writeTag sets it, and readTag checks it on each window findUnderPointer passes on its way from
 * the root down the pointer's chain. Button presses come from a RawButtonWatcher, or from Qt's
 * polling where XInput2 is missing. On a Wayland session a PressShield is raised while presses are
 * watched, the bar may bypass the window manager, and keyboard access goes through focus instead
 * of a grab.
 */
#include "platform/windowing/x11/X11WindowSystem.h"

#include "platform/Logging.h"
#include "platform/windowing/wayland/WaylandConnection.h"
#include "platform/windowing/x11/PressShield.h"
#include "platform/windowing/x11/RawButtonWatcher.h"
#include "platform/windowing/x11/X11Session.h"

#include <QApplication>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The name is interned into tagAtom_ once, in the constructor.
const char* const kTagProperty = "_JOLVEX_WINDOW_TAG";

// Whether the compositor is one of those (sway and other wlroots ones) that place and focus a
// floating X tool window themselves: it offers layer-shell but is neither KDE's KWin nor GNOME's
// mutter. There the bar bypasses the window manager, as the popups do, and stays on top.
bool placesToolWindowsItself(const WaylandConnection& wayland) {
    // A version of 0 means the interface is not offered. Layer-shell with neither the KDE nor the
    // GTK shell gives true.
    return wayland.offeredVersion("zwlr_layer_shell_v1") != 0 &&
           wayland.offeredVersion("org_kde_plasma_shell") == 0 &&
           wayland.offeredVersion("gtk_shell1") == 0;
}

// Puts the tag back whenever Qt makes a new native window for the widget.
class TagKeeper : public QObject {
public:
    TagKeeper(QObject* parent, std::function<void()> apply)
        : QObject(parent), apply_(std::move(apply)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // A new native window starts without the property, so it is written again. Returning false
        // lets the event go on to the widget.
        if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
            apply_();
        return false;
    }

private:
    std::function<void()> apply_;
};

} // namespace

X11WindowSystem::X11WindowSystem(std::shared_ptr<X11Session> session)
    : session_(std::move(session)),
      tagAtom_(XInternAtom(session_->display(), kTagProperty, False)) {
    // Off Wayland there is no shield and the window manager keeps the bar.
    if (!session_->onWayland())
        return;
    shield_ = std::make_unique<PressShield>(session_->display());
    // Without a Wayland connection barUnmanaged_ stays false.
    if (session_->wayland())
        barUnmanaged_ = placesToolWindowsItself(*session_->wayland());
    qCDebug(lcX11) << "Wayland session; the bar bypasses the window manager:" << barUnmanaged_;
}

X11WindowSystem::~X11WindowSystem() = default;

void X11WindowSystem::makeNonActivatingWindow(QWidget* window, WindowRole role) {
    QtWindowSystem::makeNonActivatingWindow(window, role);
    // Only the bar, and only where the compositor places tool windows itself.
    if (role == WindowRole::Bar && barUnmanaged_)
        window->setWindowFlag(Qt::X11BypassWindowManagerHint);
}

void X11WindowSystem::setWindowTag(QWidget* window, std::uint32_t tag) {
    QtWindowSystem::setWindowTag(window, tag);
    auto apply = [this, window, tag] { writeTag(window, tag); };
    // The keeper is a child of the window, so it and its lambda are deleted along with the window.
    window->installEventFilter(new TagKeeper(window, apply));
    // writeTag skips a window that has no native window yet, and the filter writes the tag once Qt
    // makes one.
    apply();
}

std::uint32_t X11WindowSystem::windowTagUnderCursor() {
    // Under a window manager the root's child is the manager's frame: walk down the chain
    // of windows under the pointer until one carries a tag.
    std::uint32_t tag = 0;
    // The lambda keeps the last tag read and stops at the first non-zero one, so 0 means untagged
    // and a tag of 0 is never found.
    findUnderPointer([&](Window window) { return (tag = readTag(window)) != 0; });
    return tag;
}

bool X11WindowSystem::pointerOverOwnWindow() {
    QSet<Window> own;
    // Windows without a native handle are skipped, since calling winId on them would create one.
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle())
            own.insert(static_cast<Window>(window->winId()));
    return findUnderPointer([&](Window window) { return own.contains(window); });
}

bool X11WindowSystem::leftOrRightButtonDown() {
    Display* display = session_->display();
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    // The mask reports the buttons held anywhere on the screen, whatever window the pointer is
    // over.
    return mask & (Button1Mask | Button3Mask);
}

void X11WindowSystem::watchButtonPresses(std::function<void()> onPress) {
    // Decided at the first call only: once XInput2 fails, polling stays chosen for good.
    if (!watcher_ && !pollingPresses_) {
        watcher_ = std::make_unique<RawButtonWatcher>(DisplayString(session_->display()));
        if (!watcher_->works()) {
            watcher_.reset();
            pollingPresses_ = true; // an X server without XInput2
        }
    }
    // Raised while a callback is set, and lowered when an empty onPress stops the watching.
    if (shield_)
        shield_->setRaised(static_cast<bool>(onPress));
    if (watcher_) {
        watcher_->setOnPress(onPress);
        // An empty onPress deselects the raw events.
        watcher_->select(static_cast<bool>(onPress));
        return;
    }
    QtWindowSystem::watchButtonPresses(std::move(onPress)); // polls the state above
}

bool X11WindowSystem::findUnderPointer(const std::function<bool(Window)>& found) {
    Display* display = session_->display();
    const Window rootWindow = DefaultRootWindow(display);
    Window current = rootWindow;
    // The root itself is never passed to found. A child of 0 means nothing lies below, which ends
    // the walk.
    while (current != 0) {
        if (current != rootWindow && found(current))
            return true;
        Window root = 0;
        Window child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        // XQueryPointer returns False when the pointer is on another screen.
        if (!XQueryPointer(display, current, &root, &child, &rootX, &rootY, &x, &y, &mask))
            return false;
        current = child;
    }
    return false;
}

void X11WindowSystem::writeTag(QWidget* window, std::uint32_t tag) {
    // Calling winId here would create the native window, so the write is left to TagKeeper.
    if (!window->testAttribute(Qt::WA_WState_Created))
        return;
    // Xlib takes format-32 items as longs, even where long is 64 bits.
    const long value = static_cast<long>(tag);
    XChangeProperty(session_->display(), static_cast<Window>(window->winId()), tagAtom_,
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(session_->display());
}

std::uint32_t X11WindowSystem::readTag(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::uint32_t tag = 0;
    // Asks for one item of type CARDINAL. A missing property, another type or another format
    // leaves the tag at 0.
    if (XGetWindowProperty(session_->display(), window, tagAtom_, 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        tag = static_cast<std::uint32_t>(*reinterpret_cast<long*>(data));
    // Xlib may allocate data even when the checks above fail, so it is freed either way.
    if (data)
        XFree(data);
    return tag;
}

KeyboardAccess X11WindowSystem::keyboardAccess() {
    // A grab through XWayland never receives keys typed into Wayland windows, so Wayland sessions
    // use focus.
    return session_->onWayland() ? KeyboardAccess::Focus : KeyboardAccess::Grab;
}
