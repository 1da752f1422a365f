/*
 * Loads, binds and changes the global key combination that opens the search, and keeps it in the
 * options file. The constructor only stores its parts; bindSaved binds the saved combination or
 * the default. change rebinds and saves it, and GlobalShortcut reports the binding state back
 * through a callback.
 */
#include "app/SearchShortcut.h"

#include "base/OptionsFile.h"
#include "platform/Logging.h"

QKeySequence SearchShortcut::defaultKeys() {
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J);
}

SearchShortcut::SearchShortcut(GlobalShortcut& shortcut, const QString& optionsFile,
                               std::function<void()> onPressed)
    : shortcut_(shortcut), optionsFile_(optionsFile), onPressed_(std::move(onPressed)) {}

void SearchShortcut::bindSaved() {
    // The saved text is read as PortableText, the format change writes, so a round trip gives back
    // the same combination.
    const std::optional<QString> saved = loadSearchShortcut(optionsFile_);
    const QKeySequence keys =
        saved ? QKeySequence::fromString(*saved, QKeySequence::PortableText) : defaultKeys();
    bind(keys);
    if (binding_ == ShortcutBinding::LeftToDesktop)
        qCInfo(lcSearch) << "the desktop binds the search key: jolvex --search";
}

ShortcutBinding SearchShortcut::bind(const QKeySequence& keys) {
    // Only the first combination of a sequence is bound, and an empty sequence binds an empty
    // combination; keys_ keeps just that one, so Ctrl+A, Ctrl+B becomes Ctrl+A.
    const QKeyCombination combination = keys.isEmpty() ? QKeyCombination() : keys[0];
    // The returned state is stored at once, and any later answer passed to the callback replaces
    // it.
    binding_ = shortcut_.bind(combination, onPressed_, [this](ShortcutBinding answer) {
        binding_ = answer;
        if (answer == ShortcutBinding::LeftToDesktop)
            qCInfo(lcSearch) << "the desktop binds the search key: jolvex --search";
    });
    keys_ = keys.isEmpty() ? QKeySequence() : QKeySequence(combination);
    return binding_;
}

ShortcutBinding SearchShortcut::change(const QKeySequence& keys) {
    const QKeySequence before = keys_;
    // A combination that is Taken is neither kept nor saved: the previous one is bound again, so
    // keys() and binding() stay as they were.
    if (bind(keys) == ShortcutBinding::Taken) {
        bind(before);
        return ShortcutBinding::Taken;
    }
    saveSearchShortcut(optionsFile_, keys_.toString(QKeySequence::PortableText));
    return binding_;
}
