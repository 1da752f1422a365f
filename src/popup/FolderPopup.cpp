#include "popup/FolderPopup.h"

#include "base/FileRoutines.h"
#include "library/FolderScan.h"
#include "library/Library.h"
#include "platform/FileError.h"
#include "platform/Logging.h"
#include "platform/windowing/Platform.h"
#include "popup/DragSession.h"
#include "popup/FolderLayout.h"
#include "popup/PopupContext.h"
#include "popup/PopupView.h"
#include "popup/PreviewWindow.h"
#include "thumbnails/ThumbnailLoader.h"
#include "ui/MessageBox.h"
#include "ui/ScreenMetrics.h"
#include "ui/Theme.h"

#include <QAction>
#include <QApplication>
#include <QPainter>

namespace {
constexpr int kDragWatchInterval = 50;
}

FolderPopup::FolderPopup(const PopupContext& context, FolderPopup* parentPopup)
    : QWidget(parentPopup), context_(context), parentPopup_(parentPopup) {
    context_.platform.windows().makeNonActivatingWindow(this, WindowRole::Popup);
    setWindowTitle(QStringLiteral("Jolvex menu")); // never shown; lets tools find the popups
    setFont(popupFont());
    resize(248, 359);
    context_.platform.windows().setWindowTag(this, context_.windowTag);

    view_ = new PopupView(context_, this);
    view_->move(1, 1);
    connect(view_, &PopupView::hovered, this, &FolderPopup::closeSubmenu);
    connect(view_, &PopupView::rested, this, &FolderPopup::rest);
    connect(view_, &PopupView::activated, this, &FolderPopup::activate);
    connect(view_, &PopupView::emptySpacePressed, this, &FolderPopup::closeSubmenu);
    connect(view_, &PopupView::dragStarted, this, [this] { topLevelPopup()->watchDrag(); });
    // Requests go out keyed by path: the folder shown and the entry they concern.
    connect(view_, &PopupView::menuRequested, this, [this](int index, QPoint at) {
        emit topLevelPopup()->menuRequested(folderPath(), cellPath(index), at);
    });
    connect(view_, &PopupView::incomingDropRequested, this,
            [this](const DroppedData& data, int index) {
                emit topLevelPopup()->copyInRequested(data, folderPath(), cellPath(index));
            });
    connect(view_, &PopupView::dropRequested, this, [this](const QString& source, int index) {
        emit topLevelPopup()->moveRequested(source, folderPath(), cellPath(index));
    });
    connect(&context_.library, &Library::folderChanged, this, &FolderPopup::showFolderChange);
    connect(&context_.library, &Library::folderWritten, this, &FolderPopup::showFolderWritten);
    // A rescan of the top folders frees every folder node, and 清除最近使用 the 最近使用 one: a
    // popup showing one goes with it.
    const auto forgetNode = [this] {
        if (!node_)
            return;
        hide();
        node_ = nullptr;
    };
    connect(&context_.library, &Library::topFoldersReloaded, this, forgetNode);
    connect(&context_.library, &Library::recentLabelChanged, this, forgetNode);

    dragWatch_.setInterval(kDragWatchInterval);
    connect(&dragWatch_, &QTimer::timeout, this, [this] {
        if (!context_.drag.isDragging()) {
            dragWatch_.stop();
            hideParkedSubmenus();
            return;
        }
        // Only a pointer that moved is judged, and not at its first place after the popup
        // moved under it (to another label): until the compositor has seen the popup move,
        // XWayland reckons the held pointer from the popup's old place, beside the real one.
        // Hidden then, the popup would take the drag's motion with it.
        const QPoint at = context_.platform.windows().cursorPos();
        const bool popupMoved = pos() != dragWatchedPopupAt_;
        if (at == dragWatchedAt_)
            return;
        dragWatchedAt_ = at;
        dragWatchedPopupAt_ = pos();
        if (popupMoved)
            return;
        if (isVisible() && !context_.platform.windows().pointerOverOwnWindow() &&
            !QApplication::widgetAt(at)) {
            dragWatch_.stop();
            hide();
        }
    });
}

FolderPopup::~FolderPopup() {
    delete submenu_.data();
}

void FolderPopup::watchDrag() {
    // Looked at only while a drag lasts: no wake-ups otherwise.
    dragWatchedAt_ = context_.platform.windows().cursorPos();
    dragWatchedPopupAt_ = pos();
    dragWatch_.start();
}

FolderPopup* FolderPopup::topLevelPopup() {
    FolderPopup* popup = this;
    while (popup->parentPopup_)
        popup = popup->parentPopup_;
    return popup;
}

void FolderPopup::fill(int left, int top) {
    fillFromFolder(left, top, false);
}

void FolderPopup::fillFromFolder(int left, int top, bool reread) {
    // A visible submenu shows nodes that the rescan below replaces.
    closeSubmenu();
    Library& library = context_.library;
    if (!node_) {
        // A menu's commands: nothing to read.
    } else if (node_ == library.recentNode()) {
        library.fillRecentNode();
    } else {
        // A folder that cannot be read is told once this handler has returned; the popup
        // goes on with the entries found.
        runReportingErrorsLater([this, &library, reread] { library.loadFolder(node_, reread); });
    }
    const QRect screen = screenRect();
    const int screenBottom = screen.y() + screen.height(); // just below the screen
    filledTop_ = top;
    openedUpward_ = opensUpward(top);
    // A first-level popup never covers the bar: it has the room on its side of the bar.
    int available = screen.height() - 3;
    if (node_ ? node_->parent() == context_.library.root() : commandsUnderBar_)
        available = openedUpward_ ? openAbove_ - screen.y() - 3 : screenBottom - top - 3;
    const QFontMetrics popupMetrics(popupFont());
    const QFontMetrics barMetrics(barFont());
    const CaptionWidth captionWidth = [&](const QString& caption, NodeKind kind) {
        return (showsPopupFont(kind) ? popupMetrics : barMetrics).horizontalAdvance(caption);
    };
    FolderLayout layout = node_ ? layOutFolder(*node_, captionWidth, MenuMaxWidth, available)
                                : layOutCommands(commands_, captionWidth, MenuMaxWidth, available);
    const QSize size(layout.width, layout.visibleBottom + 3);
    placeOnScreen(left, top, size);
    // A menu and 最近使用 are no folder: nothing is dragged from or dropped on them.
    view_->setCells(std::move(layout.cells), folderPath(), size - QSize(2, 2));
}

bool FolderPopup::opensUpward(int top) const {
    if (openAbove_ < 0)
        return false;
    if (parentPopup_)
        return true; // the submenu of a popup that opened upwards
    const QRect screen = screenRect();
    return openAbove_ - screen.y() > screen.y() + screen.height() - top;
}

void FolderPopup::placeOnScreen(int left, int top, QSize size) {
    parked_ = false;
    const QRect screen = screenRect();
    const int screenBottom = screen.y() + screen.height();
    const int screenRight = screen.x() + screen.width();
    int placedTop = top + size.height() < screenBottom ? top : screenBottom - size.height();
    if (openedUpward_)
        placedTop = std::max(screen.y(), openAbove_ - size.height());
    int placedLeft = screenRight - size.width();
    if (left + size.width() < screenRight)
        placedLeft = left;
    else if (labelRight_ - size.width() > screen.x())
        placedLeft = labelRight_ - size.width();
    setGeometry(QRect(QPoint(placedLeft, placedTop), size));
}

void FolderPopup::refill() {
    fillFromFolder(x(), filledTop_, true);
}

QString FolderPopup::folderPath() const {
    return node_ ? node_->path() : QString();
}

void FolderPopup::setNode(LibraryNode* node) {
    node_ = node;
    commands_.clear();
}

void FolderPopup::setCommands(const QList<QAction*>& commands, bool underBar) {
    node_ = nullptr;
    commands_ = commands;
    commandsUnderBar_ = underBar;
}

QString FolderPopup::cellPath(int index) const {
    return index >= 0 && index < view_->cellCount() ? view_->cell(index).path : QString();
}

void FolderPopup::showFolderWritten(const QString& path) {
    if (isVisible() && node_ && !node_->path().isEmpty() && node_->path() == path)
        refill();
}

void FolderPopup::showFolderChange(const QString& path) {
    if (!isVisible() || !node_ || node_->path() != path || entryDragged() ||
        (submenu_ && submenu_->isVisible()) || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return;
    // Pictures get their thumbnails written beside them as a popup shows them: such a change
    // leaves the entries as they are, and the popup too. A folder gone meanwhile leaves the
    // popup as it is; choosing an entry then says the file is missing.
    bool changed = false;
    try {
        changed = context_.library.reloadIfEntriesChanged(node_);
    } catch (const FileError& error) {
        qCInfo(lcFiles) << "a changed folder could not be read:" << error.what();
        return;
    }
    if (changed)
        fillFromFolder(x(), filledTop_, false); // the folder was just read: lays out only
}

void FolderPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), MenuBorderColor); // the frame around the view
}

bool FolderPopup::entryDragged() const {
    return context_.drag.isDragging();
}

void FolderPopup::closeSubmenu() {
    if (!submenu_ || !submenu_->isVisible())
        return;
    // The drag under way may have begun in the submenu, and a Wayland compositor sends the
    // drag's motion only to that window while it is shown: it goes out of sight instead.
    if (entryDragged())
        submenu_->park();
    else
        submenu_->hide();
}

void FolderPopup::park() {
    if (parked_)
        return;
    closeSubmenu();
    parked_ = true;
    const QRect screen = screenRect();
    move(screen.x() - width() - 10000, screen.y() - height() - 10000);
    context_.preview.hide();
    view_->setSubmenuOpen(false);
    emit hidden();
}

void FolderPopup::hideParkedSubmenus() {
    if (!submenu_)
        return;
    submenu_->hideParkedSubmenus();
    if (submenu_->parked_)
        submenu_->hide();
}

void FolderPopup::rest(int index) {
    const QRect cell = view_->cellRect(index);
    const QPoint below(context_.platform.windows().cursorPos().x(),
                       view_->mapToGlobal(QPoint(0, cell.y() + cell.height())).y());
    const PopupCell& rested = view_->cell(index);
    PreviewWindow& preview = context_.preview;
    switch (rested.kind) {
    case NodeKind::Folder:
        openSubmenuFor(index);
        break;
    case NodeKind::Text: {
        const QString path = rested.path;
        runReportingErrorsLater([&] { preview.showText(font(), loadTextFile(path), below); });
        break;
    }
    case NodeKind::Image:
        preview.requestPicture(rested.path, rested.caption, below);
        break;
    default:
        break;
    }
}

void FolderPopup::openSubmenuFor(int index) {
    if (!node_ || index >= node_->childCount())
        return;
    const QRect cell = view_->cellRect(index);
    const int cellTop = view_->mapToGlobal(cell.topLeft()).y();
    const int cellBottom = view_->mapToGlobal(QPoint(0, cell.y() + cell.height())).y();
    if (!submenu_) {
        submenu_ = new FolderPopup(context_, this);
        connect(submenu_, &FolderPopup::hidden, view_, [this] { view_->setSubmenuOpen(false); });
    }
    FolderPopup* submenu = submenu_;
    submenu->setNode(node_->child(index));
    submenu->setLabelRight(0);
    // The submenus of a popup that opened upwards open upwards from their row as well.
    submenu->setOpenAbove(openedUpward_ ? cellBottom + 2 : -1);
    submenu->fill(x(), cellTop - 2); // tells a read error only after this handler

    bool atRight = submenusOpenRight_;
    const int left = submenuLeft(x(), width(), submenu->width(), screenRect(), atRight);
    submenu->setSubmenusOpenRight(atRight);
    submenu->move(left, submenu->y());
    submenu->show();
    view_->setSubmenuOpen(true);
}

int FolderPopup::submenuLeft(int parentLeft, int parentWidth, int subWidth, const QRect& screen,
                             bool& atRight) {
    const int screenRight = screen.x() + screen.width();
    if (atRight) {
        const int left = parentLeft + parentWidth - 2;
        if (left + subWidth < screenRight)
            return left;
        atRight = false;
        return std::max(screen.x(), parentLeft - subWidth + 2);
    }
    const int left = parentLeft - subWidth + 2;
    if (left >= screen.x())
        return left;
    atRight = true;
    const int right = parentLeft + parentWidth - 2;
    return right + subWidth >= screenRight ? screenRight - subWidth : right;
}

void FolderPopup::activate(int index) {
    // Hiding the first-level popup frees the submenus, possibly this one, and what the owner
    // does next may run a nested event loop: take what is needed first and touch nothing of
    // this popup afterwards.
    const PopupCell& chosen = view_->cell(index);
    const QString path = chosen.path;
    const NodeKind kind = chosen.kind;
    const QPointer<QAction> command =
        kind == NodeKind::Command && !node_ ? commands_.value(index) : nullptr;
    FolderPopup* top = topLevelPopup();
    top->hide();
    if (command)
        command->trigger();
    else if (kind != NodeKind::Command)
        emit top->activated(path, kind);
}

void FolderPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    context_.platform.windows().raiseTopmost(this);
    if (!parentPopup_)
        emit shown();
}

void FolderPopup::freeSubmenu() {
    if (!submenu_)
        return;
    // The submenu's view may be running the handler that hid us: release it later.
    FolderPopup* sub = submenu_;
    submenu_ = nullptr;
    sub->hide();
    sub->deleteLater();
}

void FolderPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    parked_ = false;
    if (!parentPopup_)
        context_.thumbnails.cancelPending();
    dragWatch_.stop();
    context_.preview.hide();
    freeSubmenu();
    view_->setSubmenuOpen(false);
    emit hidden();
}
