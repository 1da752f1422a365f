#pragma once

#include <QKeyCombination>

#include <functional>

// How binding a key combination for the whole desktop went.
enum class ShortcutBinding {
    Bound,        // the combination now reaches the program whatever window has the focus
    Taken,        // another program holds it
    LeftToDesktop // the window system gives no program its keys: the desktop's own keyboard
                  // settings must bind the combination to a command (`jolvex --search`)
};

// One key combination that reaches the program whatever window has the keyboard focus.
class GlobalShortcut {
public:
    virtual ~GlobalShortcut() = default;

    // From now on `onPressed` runs at each press of `keys`, in place of any combination bound
    // before; an empty combination binds none.
    virtual ShortcutBinding bind(QKeyCombination keys, std::function<void()> onPressed) = 0;
};

// Qt alone sees no key meant for another program's window.
class QtGlobalShortcut : public GlobalShortcut {
public:
    ShortcutBinding bind(QKeyCombination, std::function<void()>) override {
        return ShortcutBinding::LeftToDesktop;
    }
};
