#pragma once

#include "platform/windowing/QtWindowing.h"
#include "platform/windowing/WindowSystem.h"

// The windows and the pointer as Qt alone sees them: only the program's own windows and the
// presses on them.
class QtWindowSystem : public WindowSystem {
public:
    QtWindowSystem();

    void makeNonActivatingWindow(QWidget* window, WindowRole role) override;
    void raiseTopmost(QWidget* window) override;
    void setWindowTag(QWidget* window, std::uint32_t tag) override;
    std::uint32_t windowTagUnderCursor() override;
    bool pointerOverOwnWindow() override;
    bool leftOrRightButtonDown() override;
    QPoint cursorPos() override;
    void setCursorPos(const QPoint& position) override;
    void watchButtonPresses(std::function<void()> onPress) override;
    KeyboardAccess keyboardAccess() override;
    void beep() override;

private:
    ButtonPressPoller poller_;
};
