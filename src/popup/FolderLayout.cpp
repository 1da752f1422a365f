/*
 * Turns a folder's children or a menu's actions into plain cells, then lays them out: widthFor
 * sizes the popup from the caller's CaptionWidth, and layOutCells stacks the cells top to bottom,
 * letting consecutive pictures share a row. The caller measures captions, so the layout needs no
 * font of its own. Its width and visibleBottom are what the popup sizes its window from.
 */
#include "popup/FolderLayout.h"

#include "picture/ThumbnailGeometry.h"
#include "ui/Theme.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>

namespace {
// This file's texts, found by lupdate and translated under the context "FolderLayout".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(FolderLayout)
};

constexpr int kMinWidth = 92;
constexpr int kSeparatorHeight = 5;
constexpr int kCaptionMargins = 54; // the gutter picture, the gaps and the submenu arrow
constexpr int kPictureRowMargins = 4;

// A run of consecutive pictures counts as one row as wide as all its cells together, though
// layOutCells later wraps it at the popup's width. A caption 100 wide gives 154; one 20 wide still
// gives 92, and maxWidth caps both.
int widthFor(const std::vector<PopupCell>& cells, const CaptionWidth& captionWidth, int maxWidth) {
    int width = 0;
    for (size_t i = 0; i < cells.size();) {
        const PopupCell& cell = cells[i];
        int candidate = 0;
        if (cell.kind == NodeKind::Image) {
            candidate = kPictureRowMargins;
            while (i < cells.size() && cells[i].kind == NodeKind::Image) {
                candidate += ThumbnailCellSide;
                ++i;
            }
        } else {
            candidate = captionWidth(cell.caption, cell.kind) + kCaptionMargins;
            ++i;
        }
        width = std::max(width, candidate);
    }
    return std::min(std::max(width, kMinWidth), maxWidth);
}
} // namespace

bool showsPopupFont(NodeKind kind) {
    return kind == NodeKind::Text || kind == NodeKind::Folder || kind == NodeKind::Image;
}

FolderLayout layOutCells(std::vector<PopupCell> cells, const CaptionWidth& captionWidth,
                         int maxWidth, int availableHeight) {
    if (cells.empty()) {
        PopupCell placeholder;
        placeholder.caption = Texts::tr("空");
        placeholder.placeholder = true;
        cells.push_back(std::move(placeholder));
    }
    FolderLayout layout;
    layout.width = widthFor(cells, captionWidth, maxWidth);
    // The frame takes a pixel on each side: a width of 200 leaves 198 for the data panel, where
    // each row starts at x 1 and is 196 wide.
    const int dataWidth = layout.width - 2;
    layout.cells = std::move(cells);
    const PopupCell* previous = nullptr;
    for (PopupCell& cell : layout.cells) {
        QRect bounds(1, 1, dataWidth - 2, PopupRowHeight);
        // Each cell starts at the previous cell's bottom; the first sits at y 1, so rows fall at
        // 1, 23, 45.
        if (previous)
            bounds.moveTop(previous->rect.y() + previous->rect.height());
        if (cell.kind == NodeKind::Separator) {
            bounds.setHeight(kSeparatorHeight);
        } else if (cell.kind == NodeKind::Image) {
            bounds.setSize(QSize(ThumbnailCellSide, ThumbnailCellSide));
            // A picture stays beside the previous one only while a further full cell would still
            // end before the panel's right edge; otherwise it starts a new row at x 1.
            if (previous && previous->kind == NodeKind::Image &&
                previous->rect.x() + previous->rect.width() + ThumbnailCellSide < dataWidth)
                bounds.moveTopLeft(
                    QPoint(previous->rect.x() + previous->rect.width(), previous->rect.y()));
        }
        cell.rect = bounds;
        const int bottom = bounds.y() + bounds.height();
        // Bottoms never decrease, so if even the first cell passes availableHeight, visibleBottom
        // stays 0.
        if (bottom < availableHeight)
            layout.visibleBottom = bottom;
        // Points into layout.cells, which the loop never resizes, so the pointer stays valid.
        previous = &cell;
    }
    return layout;
}

FolderLayout layOutFolder(const LibraryNode& folder, const CaptionWidth& captionWidth, int maxWidth,
                          int availableHeight) {
    std::vector<PopupCell> cells;
    cells.reserve(static_cast<size_t>(folder.childCount()));
    for (int i = 0; i < folder.childCount(); ++i) {
        const LibraryNode& child = *folder.child(i);
        PopupCell cell;
        cell.kind = child.kind();
        cell.path = child.path();
        cell.caption = child.caption();
        cells.push_back(std::move(cell));
    }
    return layOutCells(std::move(cells), captionWidth, maxWidth, availableHeight);
}

FolderLayout layOutCommands(const QList<QAction*>& commands, const CaptionWidth& captionWidth,
                            int maxWidth, int availableHeight) {
    std::vector<PopupCell> cells;
    cells.reserve(static_cast<size_t>(commands.size()));
    for (const QAction* command : commands) {
        PopupCell cell;
        // Commands carry no path; a separator's "-" caption only feeds widthFor.
        cell.kind = command->isSeparator() ? NodeKind::Separator : NodeKind::Command;
        cell.caption = command->isSeparator() ? QStringLiteral("-") : command->text();
        cell.checked = command->isChecked();
        cells.push_back(std::move(cell));
    }
    return layOutCells(std::move(cells), captionWidth, maxWidth, availableHeight);
}
