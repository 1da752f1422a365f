#include "popup/PopupAccessibility.h"

#include "popup/PopupView.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace {
// This file's texts, found by lupdate and translated under the context "PopupAccessibility".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PopupAccessibility)
};

// One cell of a popup. Cells are no objects of their own: the interface reads the view's cell
// at its index each time, so a refilled popup is read as it is now.
class CellAccessible : public QAccessibleInterface {
public:
    CellAccessible(PopupView* view, int index) : view_(view), index_(index) {}

    bool isValid() const override { return view_ && index_ < view_->cellCount(); }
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
        const PopupCell& cell = view_->cell(index_);
        switch (kind) {
        case QAccessible::Name:
            return cell.caption;
        case QAccessible::Description:
            switch (cell.kind) {
            case NodeKind::Folder:
                return Texts::tr("文件夹");
            case NodeKind::Text:
                return Texts::tr("文本");
            case NodeKind::Image:
                return Texts::tr("图片");
            default:
                return {};
            }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect local = view_->cellRect(index_);
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override {
        if (!isValid())
            return QAccessible::NoRole;
        const PopupCell& cell = view_->cell(index_);
        if (cell.placeholder)
            return QAccessible::StaticText;
        return cell.kind == NodeKind::Separator ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const PopupCell& cell = view_->cell(index_);
        const bool entry = !cell.placeholder && cell.kind != NodeKind::Separator;
        state.focusable = entry;
        state.selectable = entry;
        const bool hot = view_->hotIndex() == index_;
        state.focused = hot;
        state.selected = hot;
        state.checkable = cell.kind == NodeKind::Command && cell.checked;
        state.checked = cell.checked;
        state.hasPopup = cell.kind == NodeKind::Folder;
        state.offscreen = !view_->isVisible() || !view_->isCellInView(index_);
        state.invisible = !view_->isVisible();
        return state;
    }

private:
    QPointer<PopupView> view_;
    int index_;
};

// The popup's view: a menu of its cells.
class PopupViewAccessible : public QAccessibleWidget {
public:
    explicit PopupViewAccessible(PopupView* view)
        : QAccessibleWidget(view, QAccessible::PopupMenu) {}
    ~PopupViewAccessible() override {
        for (const QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return view()->cellCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // One interface an index, made when a reader first asks and kept: the bridge to
        // AT-SPI knows each by its id.
        auto found = cells_.constFind(index);
        if (found != cells_.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new CellAccessible(view(), index);
        cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = cells_.constBegin(); it != cells_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int index = view()->cellAt(view()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return view()->hotIndex() >= 0 ? child(view()->hotIndex()) : nullptr;
    }

private:
    PopupView* view() const { return static_cast<PopupView*>(widget()); }

    mutable QHash<int, QAccessible::Id> cells_;
};

QAccessibleInterface* popupAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("PopupView") && object && object->isWidgetType())
        return new PopupViewAccessible(static_cast<PopupView*>(object));
    return nullptr;
}
} // namespace

void installPopupAccessibility() {
    QAccessible::installFactory(popupAccessible);
}

void announceHotCell(PopupView* view, int index) {
    if (!QAccessible::isActive() || index < 0 || index >= view->cellCount())
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}
