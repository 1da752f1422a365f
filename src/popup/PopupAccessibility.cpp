/*
 * Lets screen readers read views that paint their own rows. A factory gives each widget that also
 * implements AccessibleRows a widget interface, and that interface hands out one row interface per
 * index, made on first request. A row interface holds only a guarded pointer to the view and its
 * index, and asks the view for the row on every call, so a refilled view is read as it is now.
 * announceCurrentRow sends a focus event naming the row as the child, which a reader then fetches
 * through child().
 */
#include "popup/PopupAccessibility.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
// This file's texts, found by lupdate and translated under the context "PopupAccessibility".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PopupAccessibility)
};

// Null for a view being destroyed, whose rows have gone before its widget.
AccessibleRows* rowsOf(QWidget* view) {
    return dynamic_cast<AccessibleRows*>(view);
}

// One row. Rows are no objects of their own: the interface asks the view for its row at the
// index each time, so a refilled view is read as it is now.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(QWidget* view, int index) : view_(view), index_(index) {}

    bool isValid() const override {
        const AccessibleRows* rows = view_ ? rowsOf(view_) : nullptr;
        // The index is checked against the view's current count because the view may have fewer
        // rows than when this interface was made. A negative index cannot occur, since child()
        // only makes rows from 0 to count-1.
        return rows && index_ < rows->accessibleRowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return row().name;
        if (kind == QAccessible::Description)
            return row().description;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect local = row().rect;
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return isValid() ? row().role : QAccessible::NoRole; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const AccessibleRow shown = row();
        state.focusable = shown.entry;
        state.selectable = shown.entry;
        // Focused and selected both follow the view's one current row, so only one row reports
        // either. For example, with current row 3, only the interface for index 3 says focused.
        const bool current = rowsOf(view_)->accessibleCurrentRow() == index_;
        state.focused = current;
        state.selected = current;
        state.checkable = shown.checkable;
        state.checked = shown.checked;
        state.hasPopup = shown.hasPopup;
        // A hidden view makes every row both offscreen and invisible. A row scrolled away in a
        // shown view is offscreen but still visible.
        state.offscreen = !view_->isVisible() || !shown.inView;
        state.invisible = !view_->isVisible();
        return state;
    }

private:
    AccessibleRow row() const { return rowsOf(view_)->accessibleRow(index_); }

    QPointer<QWidget> view_;
    int index_;
};

// The view: a menu or a list of its rows.
class RowsViewAccessible : public QAccessibleWidget {
public:
    explicit RowsViewAccessible(QWidget* view)
        : QAccessibleWidget(view, rowsOf(view)->accessibleRole()) {}
    // The row interfaces registered by child() are deleted with the view's interface, which
    // removes them from Qt's cache by id.
    ~RowsViewAccessible() override {
        for (const QAccessible::Id id : std::as_const(rowIds_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return rows() ? rows()->accessibleRowCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // One interface an index, made when a reader first asks and kept: the bridge to
        // AT-SPI knows each by its id.
        auto found = rowIds_.constFind(index);
        if (found != rowIds_.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* row = new RowAccessible(widget(), index);
        rowIds_.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    // Only rows already made through child() are searched, so a row a reader never asked for gives
    // -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = rowIds_.constBegin(); it != rowIds_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!rows())
            return nullptr;
        // Qt passes screen coordinates here, so they are mapped into the view before asking which
        // row is there. A miss gives -1 and therefore null.
        const int index = rows()->accessibleRowAt(widget()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int current = rows() ? rows()->accessibleCurrentRow() : -1;
        return current >= 0 ? child(current) : nullptr;
    }

private:
    AccessibleRows* rows() const { return rowsOf(widget()); }

    mutable QHash<int, QAccessible::Id> rowIds_;
};

QAccessibleInterface* rowsViewAccessible(const QString&, QObject* object) {
    // For any other object this returns null, which leaves it to Qt's other factories and its
    // default interfaces.
    if (object && object->isWidgetType() && rowsOf(static_cast<QWidget*>(object)))
        return new RowsViewAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
} // namespace

QString entryKindText(NodeKind kind) {
    switch (kind) {
    case NodeKind::Folder:
        return Texts::tr("文件夹");
    case NodeKind::Text:
        return Texts::tr("文本");
    case NodeKind::Image:
        return Texts::tr("图片");
    default:
        return {};
    }
}

void installPopupAccessibility() {
    QAccessible::installFactory(rowsViewAccessible);
}

void announceCurrentRow(QWidget* view, int index) {
    const AccessibleRows* rows = rowsOf(view);
    // Nothing is sent while no reader is active, or for an index outside the rows. This includes
    // -1, which setHot passes when no cell is hot.
    if (!QAccessible::isActive() || !rows || index < 0 || index >= rows->accessibleRowCount())
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}
