#pragma once

#include "base/TextCodec.h"

#include <QFile>
#include <QString>

// Whether the folder's Order.ini lists `name`. A dropped file shows in the folder a moment
// before Order.ini does (the program writes the file, then the list): no list yet is "not
// yet", not an error.
inline bool OrderListsEntry(const QString& folder, const QString& name) {
    const QString order = folder + QStringLiteral("/Order.ini");
    return QFile::exists(order) && readTextLines(order).contains(name);
}
