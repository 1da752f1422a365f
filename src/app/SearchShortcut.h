#pragma once

#include "platform/windowing/GlobalShortcut.h"

#include <QKeySequence>
#include <QString>

#include <functional>

// The key combination that opens the search from any window: Search/Shortcut in Options.ini,
// else the default. Bound for the whole desktop where the window system lets a program do so;
// elsewhere the desktop's keyboard settings bind `jolvex --search` to it.
class SearchShortcut {
public:
    // Taken by nothing in GNOME's, KDE Plasma's or the common chat programs' own keys.
    static QKeySequence defaultKeys();

    SearchShortcut(GlobalShortcut& shortcut, const QString& optionsFile,
                   std::function<void()> onPressed);

    // Binds the combination Options.ini names, or the default.
    void bindSaved();
    QKeySequence keys() const { return keys_; }
    ShortcutBinding binding() const { return binding_; }
    // Binds `keys` (empty: none) and keeps them in Options.ini, unless another program holds
    // them: then the combination bound before stays and Taken comes back. Throws FileError when
    // Options.ini cannot be written.
    ShortcutBinding change(const QKeySequence& keys);

private:
    ShortcutBinding bind(const QKeySequence& keys);

    GlobalShortcut& shortcut_;
    QString optionsFile_;
    std::function<void()> onPressed_;
    QKeySequence keys_;
    ShortcutBinding binding_ = ShortcutBinding::LeftToDesktop;
};
