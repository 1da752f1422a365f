#pragma once

#include <QKeySequence>
#include <QProcessEnvironment>
#include <QString>

// GNOME gives no program the keys of other windows, and Debian 12's GNOME has no portal for
// global shortcuts: its keyboard settings bind a key combination to a command instead. This is
// the custom shortcut the settings dialog adds there, with the user's consent.

// The accelerator GNOME writes for `keys` ("<Control><Alt>j"); empty for a combination it
// cannot name.
QString gnomeAccelerator(const QKeySequence& keys);

// Whether the desktop in `environment` is GNOME (XDG_CURRENT_DESKTOP).
bool isGnomeDesktop(const QProcessEnvironment& environment);

// Adds, or changes when it is there, the custom shortcut "Jolvex 搜索" that runs `command` on
// `keys`, through gsettings, keeping the user's other custom shortcuts. Returns what went
// wrong, in words for the user; empty when it was added.
QString addGnomeSearchShortcut(const QKeySequence& keys, const QString& command,
                               const QProcessEnvironment& environment);
