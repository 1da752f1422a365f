/*
 * Maps a Qt key to its X key-symbol name in three steps: letters and digits come from the key code
 * itself, function keys from their offset from F1, and the rest from a fixed table; any key
 * outside these gives an empty string.
 */
#include "platform/windowing/KeyNames.h"

#include <QHash>

QString keysymName(Qt::Key key) {
    // Qt's codes for A–Z and 0–9 are the Latin-1 characters themselves, so Qt::Key_J turns into
    // "J" and then into "j".
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key).toLower();
    // The offset from F1 gives the number: Key_F5 − Key_F1 + 1 = 5, so "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    // Built once, at the first call that gets this far; the table's capitalisation ("Page_Up",
    // "grave") is the key symbol's own.
    static const QHash<int, QString> named{
        {Qt::Key_Space, "space"},
        {Qt::Key_Period, "period"},
        {Qt::Key_Comma, "comma"},
        {Qt::Key_Semicolon, "semicolon"},
        {Qt::Key_Slash, "slash"},
        {Qt::Key_Backslash, "backslash"},
        {Qt::Key_Minus, "minus"},
        {Qt::Key_Equal, "equal"},
        {Qt::Key_Apostrophe, "apostrophe"},
        {Qt::Key_QuoteLeft, "grave"},
        {Qt::Key_BracketLeft, "bracketleft"},
        {Qt::Key_BracketRight, "bracketright"},
        {Qt::Key_Insert, "Insert"},
        {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},
        {Qt::Key_PageUp, "Page_Up"},
        {Qt::Key_PageDown, "Page_Down"},
    };
    // value() returns a default-constructed, empty QString for a key missing from the table.
    return named.value(key);
}
