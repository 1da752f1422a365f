#pragma once

#include "popup/PopupAccessibility.h"
#include "search/SearchIndex.h"

#include <QWidget>

#include <algorithm>
#include <vector>

class ThumbnailLoader;

// The search's matches, one row each: a picture's thumbnail or the icon of a snippet or a
// folder, the caption, and under it a snippet's text or the folder the entry is in. One row is
// selected; the pointer selects the row it rests on, a click chooses it. Screen readers see a
// list of the matches, or the line that says there are none.
class SearchResultsView : public QWidget, public AccessibleRows {
    Q_OBJECT
public:
    static constexpr int RowHeight = 48; // a thumbnail's cell
    static constexpr int VisibleRows = 7;

    SearchResultsView(ThumbnailLoader& thumbnails, const QString& libraryFolder, QWidget* parent);

    // `searched`: something was looked for (an empty list then says nothing was found).
    void setItems(std::vector<SearchItem> items, bool searched = true);
    const std::vector<SearchItem>& items() const { return items_; }
    // The selected row, -1 without rows.
    int selected() const { return selected_; }
    // Selects the row, kept in view; out of range is clamped.
    void select(int row);
    // The selected row's rectangle on the screen (the preview goes beside it); null when none.
    QRect selectedScreenRect() const;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleRowCount() const override { return std::max(1, int(items_.size())); }
    AccessibleRow accessibleRow(int index) const override;
    int accessibleRowAt(QPoint inView) const override { return rowAt(inView); }
    int accessibleCurrentRow() const override { return selected_; }

signals:
    // Another row became the selected one (by the keys or the pointer).
    void selectionChanged();
    // The row was clicked.
    void chosen(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int rowAt(QPoint at) const;
    void paintRow(QPainter& painter, int row, const QRect& rect);
    // Under the caption: a snippet's first line, else the folder the entry is in.
    QString detailOf(const SearchItem& item) const;
    // What the view says without matches.
    QString placeholderText() const;

    ThumbnailLoader& thumbnails_;
    QString libraryFolder_;
    std::vector<SearchItem> items_;
    int selected_ = -1;
    bool searched_ = false;
    int firstShown_ = 0; // the row at the top
    int thumbnailSide_;
};
