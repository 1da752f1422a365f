#pragma once

#include "library/LibraryNode.h"

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

// What screen readers (Orca, through AT-SPI) see of the views that paint their rows
// themselves (a popup's cells, the search's matches): the view is a menu or a list whose
// children are its rows, each with a name, a description, a role and a state, the row under
// the pointer or selected by the keys focused for the reader.

// One row as a reader reads it.
struct AccessibleRow {
    QString name;
    QString description; // said after the name
    QAccessible::Role role = QAccessible::ListItem;
    bool entry = true; // focusable and selectable: not a separator nor a placeholder
    bool checkable = false;
    bool checked = false;
    bool hasPopup = false;
    bool inView = true; // not scrolled away
    QRect rect;         // in the view
};

// Implemented by such a view beside QWidget; the factory installPopupAccessibility installs
// makes its interface.
class AccessibleRows {
public:
    virtual ~AccessibleRows() = default;
    virtual QAccessible::Role accessibleRole() const = 0; // of the view itself
    virtual int accessibleRowCount() const = 0;
    virtual AccessibleRow accessibleRow(int index) const = 0;
    virtual int accessibleRowAt(QPoint inView) const = 0; // -1: none
    virtual int accessibleCurrentRow() const = 0;         // -1: none
};

// What a reader says after an entry's name: 文件夹, 文本, 图片; empty for anything else.
QString entryKindText(NodeKind kind);

// Installed once, before the first such view shows.
void installPopupAccessibility();

// The row at `index` of `view` (an AccessibleRows) became the current one: a reader reads it.
void announceCurrentRow(QWidget* view, int index);
