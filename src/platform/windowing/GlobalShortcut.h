#pragma once

#include <QKeyCombination>

#include <functional>

// How binding a key combination for the whole desktop went.
enum class ShortcutBinding {
    Bound,         // the combination now reaches the program whatever window has the focus
    Taken,         // another program holds it
    LeftToDesktop, // the window system gives no program its keys: the desktop's own keyboard
                   // settings must bind the combination to a command (`jolvex --search`)
    Asked          // the desktop was asked (its portal); the answer comes later
};

// One key combination that reaches the program whatever window has the keyboard focus.
class GlobalShortcut {
public:
    virtual ~GlobalShortcut() = default;

    // From now on `onPressed` runs at each press of `keys`, in place of any combination bound
    // before; an empty combination binds none. Asked: `answered` tells the outcome later.
    virtual ShortcutBinding bind(QKeyCombination keys, std::function<void()> onPressed,
                                 std::function<void(ShortcutBinding)> answered = {}) = 0;
};

// Qt alone sees no key meant for another program's window.
class QtGlobalShortcut : public GlobalShortcut {
public:
    ShortcutBinding bind(QKeyCombination, std::function<void()>,
                         std::function<void(ShortcutBinding)>) override {
        return ShortcutBinding::LeftToDesktop;
    }
};
