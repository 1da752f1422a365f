#pragma once

#include <QString>

// The X key symbol's name of a Qt key ("j", "F5", "space", "period"), as XKB, GNOME's
// accelerators and the shortcuts of the desktop portals write it: letters, digits, function
// keys, space, the punctuation of a US keyboard and the navigation keys. Empty for any other.
QString keysymName(Qt::Key key);
