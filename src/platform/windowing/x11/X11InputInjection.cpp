/*
 * Sends a left click and Ctrl+V as synthetic input. sendPasteShortcut picks a route in order: the
 * virtual keyboard when the portal is unavailable and Wayland can make one, the portal on any
 * other Wayland session, and otherwise XTEST on the shared display. When the layout has no key for
 * v, borrowKeyCode maps v onto a free keycode for about a second. restoreBorrowedKey then undoes
 * that on the timer, before the next borrow, or at destruction.
 */
#include "platform/windowing/x11/X11InputInjection.h"

#include "platform/Logging.h"
#include "platform/windowing/wayland/VirtualKeyboard.h"
#include "platform/windowing/wayland/WaylandConnection.h"
#include "platform/windowing/x11/PortalPasteShortcut.h"
#include "platform/windowing/x11/X11Session.h"

#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

X11InputInjection::X11InputInjection(std::shared_ptr<X11Session> session)
    : session_(std::move(session)) {}

X11InputInjection::~X11InputInjection() {
    // Without this the borrowed keycode would keep typing v after the object is gone, since the
    // timer ends with timerContext_.
    restoreBorrowedKey();
}

void X11InputInjection::sendLeftClick() {
    Display* display = session_->display();
    // A press followed by a release; Xlib buffers both until the flush.
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XFlush(display);
}

bool X11InputInjection::sendPasteShortcut() {
    PortalPasteShortcut* portalPaste = session_->portalPaste();
    // When the portal is unavailable and no virtual keyboard can be made, the call still falls
    // through to the portal.
    if (portalPaste && portalPaste->unavailable() && virtualKeyboard())
        return virtualKeyboard_->sendCtrlV(); // after the new clipboard, on one connection
    if (portalPaste)
        return portalPaste->send();
    Display* display = session_->display();
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    KeyCode key = XKeysymToKeycode(display, XK_v);
    if (key == 0)
        key = borrowKeyCode(XK_v); // a layout without the letter (Cyrillic, Greek, ...)
    if (control == 0 || key == 0) {
        qCWarning(lcX11) << "the keyboard has no key for Ctrl+V: the paste stays on the clipboard";
        return false;
    }
    // Control goes down before v and comes up after it, so the receiver sees v while Control is
    // held.
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
    return true;
}

VirtualKeyboard* X11InputInjection::virtualKeyboard() {
    WaylandConnection* wayland = session_->wayland();
    // A failed create leaves the pointer null, so the next paste tries again.
    if (!virtualKeyboard_ && wayland && wayland->alive())
        virtualKeyboard_ = VirtualKeyboard::create(*wayland);
    return virtualKeyboard_.get();
}

unsigned char X11InputInjection::borrowKeyCode(unsigned long keysym) {
    // Only one keycode is borrowed at a time.
    if (borrowedKey_ != 0)
        restoreBorrowedKey();
    Display* display = session_->display();
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1,
                                      &perCode);
    if (!map)
        return 0;
    KeyCode spare = 0;
    // Searches from the highest keycode down. A keycode counts as free only when every level is
    // NoSymbol; with perCode 4, minCode+2 covers entries 8 to 11.
    for (int code = maxCode; code >= minCode && spare == 0; --code) {
        bool empty = true;
        for (int level = 0; level < perCode && empty; ++level)
            empty = map[(code - minCode) * perCode + level] == NoSymbol;
        if (empty)
            spare = static_cast<KeyCode>(code);
    }
    XFree(map);
    if (spare == 0)
        return 0;
    // Two levels on one keycode, so v comes out whether Shift is down or not.
    KeySym symbols[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, spare, 2, symbols, 1);
    // XSync waits until the server has applied the new mapping, so the key events that follow
    // already use it.
    XSync(display, False);
    borrowedKey_ = spare;
    QTimer::singleShot(1000, &timerContext_, [this] { restoreBorrowedKey(); });
    return spare;
}

void X11InputInjection::restoreBorrowedKey() {
    if (borrowedKey_ == 0)
        return;
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(session_->display(), borrowedKey_, 2, none, 1);
    XFlush(session_->display());
    borrowedKey_ = 0;
}
