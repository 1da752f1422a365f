/*
 * Draws the search's matches as a list of fixed-height rows with one row selected. setItems
 * replaces the list and resets scrolling and selection. select and pointer moves change the
 * selection and scroll only as far as needed to keep it inside the VisibleRows window that starts
 * at firstShown_; the wheel scrolls without changing it. Each change of selection is announced to
 * screen readers and sent out as selectionChanged. Thumbnails come from the loader, either at once
 * or later through its ready signal, which repaints only the matching rows in view.
 */
#include "popup/SearchResultsView.h"

#include "platform/FileSystem.h"
#include "popup/CellPainter.h"
#include "thumbnails/ThumbnailLoader.h"
#include "thumbnails/ThumbnailSize.h"
#include "ui/IconList.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
constexpr int kWidth = 320;
// Text starts 6 pixels right of the thumbnail column.
constexpr int kTextLeft = ThumbnailCellSide + 6;
const QColor kDetailColor(0x70, 0x70, 0x70);
} // namespace

// The thumbnail side is worked out once, from the device pixel ratio the widget has when it is
// built.
SearchResultsView::SearchResultsView(ThumbnailLoader& thumbnails, const QString& libraryFolder,
                                     QWidget* parent)
    : QWidget(parent), thumbnails_(thumbnails), libraryFolder_(libraryFolder),
      thumbnailSide_(thumbnailSideFor(devicePixelRatioF())) {
    setMouseTracking(true);
    setFont(popupFont());
    // A thumbnail made in the background arrives here; only a row in view is painted again.
    connect(&thumbnails_, &ThumbnailLoader::ready, this, [this](const QString& path) {
        // Only the visible window is checked. A row scrolled out of view gets its thumbnail when
        // it is painted again, because paintRow asks the loader on every paint. For example, with
        // firstShown_ 3, a match at row 5 repaints the band from y 96 to y 144.
        for (int row = firstShown_; row < firstShown_ + VisibleRows && row < int(items_.size());
             ++row)
            if (items_[row].path == path)
                update(0, (row - firstShown_) * RowHeight, width(), RowHeight);
    });
}

QSize SearchResultsView::sizeHint() const {
    // Between one and VisibleRows rows tall: no items gives 48, which leaves room for the
    // placeholder; 20 items give 7 × 48 = 336.
    return {kWidth, RowHeight * std::max(1, std::min(VisibleRows, int(items_.size())))};
}

void SearchResultsView::setItems(std::vector<SearchItem> items, bool searched) {
    items_ = std::move(items);
    searched_ = searched;
    firstShown_ = 0;
    // A new list always starts scrolled to the top with its first row selected, or with -1 when it
    // is empty.
    selected_ = items_.empty() ? -1 : 0;
    updateGeometry();
    update();
    // This is announced and signalled even when the row number stays 0, because the item in that
    // row is new.
    announceCurrentRow(this, selected_);
    emit selectionChanged();
}

void SearchResultsView::select(int row) {
    if (items_.empty())
        return;
    // Out-of-range rows are clamped, so stepping past the last row stays on it. An unchanged row
    // then returns without a repaint or a signal.
    row = std::clamp(row, 0, int(items_.size()) - 1);
    if (row == selected_)
        return;
    selected_ = row;
    // Scrolls the least needed. With firstShown_ 0, selecting row 9 sets it to 3, so rows 3 to 9
    // are shown.
    if (row < firstShown_)
        firstShown_ = row;
    else if (row >= firstShown_ + VisibleRows)
        firstShown_ = row - VisibleRows + 1;
    update();
    announceCurrentRow(this, selected_);
    emit selectionChanged();
}

QRect SearchResultsView::selectedScreenRect() const {
    if (selected_ < 0)
        return {};
    // After the wheel has scrolled the selected row out of view, this rectangle lies above or
    // below the widget.
    return {mapToGlobal(QPoint(0, (selected_ - firstShown_) * RowHeight)),
            QSize(width(), RowHeight)};
}

int SearchResultsView::rowAt(QPoint at) const {
    // Integer division turns y into a row, e.g. y 100 gives firstShown_ + 2. Negative y is
    // rejected separately because -10 / 48 truncates to 0.
    const int row = firstShown_ + at.y() / RowHeight;
    return at.y() >= 0 && row < int(items_.size()) ? row : -1;
}

void SearchResultsView::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        select(row);
}

void SearchResultsView::mouseReleaseEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0)
        emit chosen(row);
}

void SearchResultsView::wheelEvent(QWheelEvent* event) {
    // One standard notch is 120; smaller deltas round to 0 and do not scroll. A positive delta
    // lowers firstShown_. With 10 items, last is 3; with fewer than seven items, last is 0.
    const int steps = event->angleDelta().y() / 120;
    const int last = std::max(0, int(items_.size()) - VisibleRows);
    firstShown_ = std::clamp(firstShown_ - steps, 0, last);
    update();
}

QString SearchResultsView::detailOf(const SearchItem& item) const {
    if (item.kind == NodeKind::Text)
        return item.text.section(QLatin1Char('\n'), 0, 0).trimmed();
    QString folder = folderOf(item.path);
    // Drops the library folder and the separator after it, then joins the remaining parts with
    // arrows: "/lib/cats/small" under "/lib" becomes "cats › small".
    folder = folder.mid(libraryFolder_.size() + 1);
    return folder.replace(QLatin1Char('/'), QStringLiteral(" › "));
}

QString SearchResultsView::placeholderText() const {
    return searched_ ? tr("没有找到") : tr("最近使用的表情会显示在这里");
}

AccessibleRow SearchResultsView::accessibleRow(int index) const {
    AccessibleRow row;
    // Without items, one static-text row that covers the whole view carries the placeholder, which
    // is why accessibleRowCount is at least 1.
    if (items_.empty()) {
        row.name = placeholderText();
        row.role = QAccessible::StaticText;
        row.entry = false;
        row.rect = rect();
        return row;
    }
    const SearchItem& item = items_[static_cast<size_t>(index)];
    row.name = item.caption;
    const QString detail = detailOf(item);
    row.description = detail.isEmpty() ? entryKindText(item.kind)
                                       : tr("%1：%2").arg(entryKindText(item.kind), detail);
    // Rows outside the window get a rectangle outside the widget and are marked as not in view.
    row.inView = index >= firstShown_ && index < firstShown_ + VisibleRows;
    row.rect = QRect(0, (index - firstShown_) * RowHeight, width(), RowHeight);
    return row;
}

void SearchResultsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), MenuBackColor);
    if (items_.empty()) {
        painter.setPen(PlaceholderTextColor);
        painter.drawText(rect(), Qt::AlignCenter, placeholderText());
        return;
    }
    // Stops at the first row that starts below the bottom; the last row drawn may be cut off.
    for (int row = firstShown_; row < int(items_.size()); ++row) {
        const QRect r(0, (row - firstShown_) * RowHeight, width(), RowHeight);
        if (r.top() >= height())
            break;
        paintRow(painter, row, r);
    }
}

void SearchResultsView::paintRow(QPainter& painter, int row, const QRect& r) {
    const SearchItem& item = items_[row];
    const bool hot = row == selected_;
    // The rectangle is shrunk by one pixel so that drawRect's outline stays inside the row.
    if (hot) {
        painter.fillRect(r.adjusted(0, 0, -1, -1), ItemHotBrushColor);
        painter.setPen(ItemHotPenColor);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.save();
    // The cell and icon are painted in row-local coordinates; restore comes before the text, which
    // uses view coordinates.
    painter.translate(r.topLeft());
    if (item.kind == NodeKind::Image) {
        PopupCell cell;
        cell.kind = NodeKind::Image;
        cell.path = item.path;
        CellLook look;
        look.hot = hot;
        look.thumbnail = thumbnails_.thumbnail(item.path, thumbnailSide_); // or later, by ready()
        paintCell(painter, cell, QSize(ThumbnailCellSide, ThumbnailCellSide), look);
    } else {
        drawListIcon(painter, static_cast<int>(item.kind),
                     QPoint((ThumbnailCellSide - IconSize) / 2, (RowHeight - IconSize) / 2));
    }
    painter.restore();
    // Caption and detail share one box inset by 4 pixels, top- and bottom-aligned, each elided to
    // its width.
    const QRect text = r.adjusted(kTextLeft, 4, -4, -4);
    const QFontMetrics metrics(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                     metrics.elidedText(item.caption, Qt::ElideRight, text.width()));
    painter.setPen(kDetailColor);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                     metrics.elidedText(detailOf(item), Qt::ElideRight, text.width()));
}
