#pragma once

#include "popup/DroppedData.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class LibraryNode;
class QAction;
class PopupView;
struct PopupContext;
enum class NodeKind;

// The popup that shows the children of one library node: folders, snippets and commands one
// per row, pictures as 44x44 thumbnails packed into rows. One class serves every level: a
// popup opens its submenu for a folder entry and keeps it; the first-level popup has no
// parent popup. What the entries look like and how the pointer acts on them is the view's;
// the popup places itself, opens the submenu and the preview, and reports choices and drops.
class FolderPopup : public QWidget {
    Q_OBJECT
public:
    explicit FolderPopup(const PopupContext& context, FolderPopup* parentPopup = nullptr);
    ~FolderPopup() override;

    // The node whose children are shown; null while the popup shows commands.
    LibraryNode* node() const { return node_; }
    void setNode(LibraryNode* node);
    // Shows `commands` as a menu's rows instead of a node; a chosen one is triggered once the
    // popups have closed. `underBar`: the menu of a bar label, which keeps to its side of the
    // bar as a folder's popup does (else it may take the screen's height).
    void setCommands(const QList<QAction*>& commands, bool underBar);
    // Screen x of the right edge of the bar label that opened the popup (0 for submenus):
    // a popup too wide for the screen's right side ends there.
    int labelRight() const { return labelRight_; }
    void setLabelRight(int right) { labelRight_ = right; }
    // The side this popup's submenus open on first.
    void setSubmenusOpenRight(bool right) { submenusOpenRight_ = right; }
    // The popup may also open upwards, its bottom edge at the screen y `bottom` (the bar's top
    // edge, a row's bottom): a first-level popup does where there is more room above `bottom`
    // than below the top given to fill(), a submenu always. -1: downwards only.
    void setOpenAbove(int bottom) { openAbove_ = bottom; }
    // The last fill() placed the popup above its anchor; its submenus open upwards too.
    bool openedUpward() const { return openedUpward_; }

    // Lays out the node's children, read from its folder unless they were read before and the
    // folder has not changed since (Library::loadFolder), and places the popup's top-left corner
    // at the screen point (left, top), moved to stay on the screen, or above the point given
    // to setOpenAbove where there is more room. Does not show the popup.
    // A scan error is shown in a message box once the handler that called this has returned.
    void fill(int left, int top);

    // Where a submenu of width `subWidth` opens beside a popup at `parentLeft` of `parentWidth`:
    // overlapping its edge by 2 pixels, to the right or left, flipping at the edges of `screen`.
    // `atRight` is the side asked for and becomes the side the submenu's own submenus take.
    static int submenuLeft(int parentLeft, int parentWidth, int subWidth, const QRect& screen,
                           bool& atRight);

    // An entry of the popups is being dragged.
    bool entryDragged() const;

    // For tests and the benchmarks.
    PopupView& view() const { return *view_; }
    FolderPopup* submenu() const { return submenu_; }

signals:
    // The first-level popup appeared; a popup of any level disappeared.
    void shown();
    void hidden();
    // A picture or a snippet at `path` was chosen in this popup or one of its submenus, and
    // the popups have closed. Sent by the first-level popup, as are the requests below.
    void activated(const QString& path, NodeKind kind);
    // The dragged entry at `source` was dropped in the folder at `folderPath` on its entry
    // `targetPath` (empty: on the placeholder of the empty folder).
    void moveRequested(const QString& source, const QString& folderPath, const QString& targetPath);
    // Files or a picture from another program were dropped in the folder at `folderPath` in
    // front of its entry `beforePath` (empty: at the end).
    void copyInRequested(const DroppedData& data, const QString& folderPath,
                         const QString& beforePath);
    // A right-click in the folder at `folderPath` on its entry `entryPath` (empty: on the
    // empty space or "空"), at the screen point `at`: the entry's menu is wanted.
    void menuRequested(const QString& folderPath, const QString& entryPath, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The folder at `path` changed on disk: a popup showing it shows the change, unless the
    // user is busy with it (a drag, a submenu, a menu or a message); then the next opening
    // does.
    void showFolderChange(const QString& path);
    // This program changed the folder at `path`: a popup showing it reads it again now, where
    // it stands.
    void showFolderWritten(const QString& path);
    FolderPopup* topLevelPopup();
    // fill() where the popup stands, reading the folder again.
    void refill();
    // The path of the cell at `index`; empty for -1.
    QString cellPath(int index) const;
    // The folder shown; empty for 最近使用 and for commands.
    QString folderPath() const;
    void closeSubmenu();
    // Out of sight but still shown, for the drag under way: the drag may have begun in this
    // window (see closeSubmenu). Hidden for real once the drag has ended.
    void park();
    void hideParkedSubmenus();
    void freeSubmenu();
    void fillFromFolder(int left, int top, bool reread);
    void placeOnScreen(int left, int top, QSize size);
    // Whether the popup opens above openAbove_ rather than below `top`.
    bool opensUpward(int top) const;
    // The pointer rested on the entry at `index`: a folder opens its submenu, a snippet or a
    // picture its preview.
    void rest(int index);
    void openSubmenuFor(int index);
    void activate(int index);
    // While an entry is dragged, a pointer over another program's window closes the popups,
    // as a press there would.
    void watchDrag();

    const PopupContext& context_;
    FolderPopup* parentPopup_;
    PopupView* view_;
    LibraryNode* node_ = nullptr;
    QList<QAction*> commands_; // shown when there is no node
    bool commandsUnderBar_ = false;
    QPointer<FolderPopup> submenu_;
    int labelRight_ = 0;
    bool submenusOpenRight_ = true;
    int openAbove_ = -1;
    bool openedUpward_ = false;
    int filledTop_ = 0; // the top last given to fill(): refill() places from it again
    bool parked_ = false;
    QTimer dragWatch_;
    QPoint dragWatchedAt_;      // the pointer when the drag watch last looked
    QPoint dragWatchedPopupAt_; // this popup then
};
