#pragma once

#include "platform/windowing/InputInjection.h"

#include <QObject>

#include <memory>

class VirtualKeyboard;
class X11Session;

// Synthetic input over X11 (XTEST). On a Wayland session XTEST reaches only the XWayland
// windows: Ctrl+V goes through the RemoteDesktop portal, or a virtual keyboard where the
// compositor has no portal for keys.
class X11InputInjection : public InputInjection {
public:
    explicit X11InputInjection(std::shared_ptr<X11Session> session);
    ~X11InputInjection() override;

    void sendLeftClick() override;
    bool sendPasteShortcut() override;

private:
    // The keyboard for a compositor that has no RemoteDesktop portal, made when first needed
    // (where the portal works, the compositor never sees a second keyboard); null where the
    // compositor offers none.
    VirtualKeyboard* virtualKeyboard();
    // Maps `keysym` on a key code that carries no symbol, as input tools do, and gives the key
    // code back a little later: the receiving window translates the key with the mapping it
    // knows when the event reaches it. 0 when the keyboard has no free key code.
    unsigned char borrowKeyCode(unsigned long keysym);
    void restoreBorrowedKey();

    std::shared_ptr<X11Session> session_;
    unsigned char borrowedKey_ = 0; // a key code mapped for a paste, given back shortly after
    QObject timerContext_;          // ends the timers of this object with it
    std::unique_ptr<VirtualKeyboard> virtualKeyboard_; // made at the first paste that needs it
};
