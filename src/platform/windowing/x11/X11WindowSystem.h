#pragma once

#include "platform/windowing/QtWindowSystem.h"

#include <memory>

typedef unsigned long Window; // Xlib's
class PressShield;
class RawButtonWatcher;
class X11Session;

// The windows and the pointer over X11: windows of other programs under the pointer, the
// buttons anywhere on the screen (XInput2 raw events, or polling without it), and on a Wayland
// session a shield that catches presses the compositor keeps from X clients. The rest is
// Qt's.
class X11WindowSystem : public QtWindowSystem {
public:
    explicit X11WindowSystem(std::shared_ptr<X11Session> session);
    ~X11WindowSystem() override;

    void makeNonActivatingWindow(QWidget* window, WindowRole role) override;
    void setWindowTag(QWidget* window, std::uint32_t tag) override;
    std::uint32_t windowTagUnderCursor() override;
    bool pointerOverOwnWindow() override;
    bool leftOrRightButtonDown() override;
    void watchButtonPresses(std::function<void()> onPress) override;
    // A grab works on X11 only: through XWayland it gets no key meant for a Wayland window.
    KeyboardAccess keyboardAccess() override;

private:
    // Walks down the windows under the pointer, from the root's child to the deepest one, until
    // `found` says yes; false when none did.
    bool findUnderPointer(const std::function<bool(Window)>& found);
    void writeTag(QWidget* window, std::uint32_t tag);
    std::uint32_t readTag(Window window);

    std::shared_ptr<X11Session> session_;
    unsigned long tagAtom_;
    std::unique_ptr<RawButtonWatcher> watcher_;
    std::unique_ptr<PressShield> shield_; // Wayland sessions only
    bool barUnmanaged_ = false;
    bool pollingPresses_ = false; // without XInput2, as Qt alone does
};
