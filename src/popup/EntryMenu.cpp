#include "popup/EntryMenu.h"

#include "popup/FolderPopup.h"
#include "popup/PopupContext.h"
#include "popup/PreviewWindow.h"

EntryMenu::EntryMenu(const PopupContext& context, FolderPopup& popup)
    : popup_(popup), preview_(context.preview), menu_(std::make_unique<FolderPopup>(context)),
      rename_(tr("重命名…")), trash_(tr("移到回收站")), showInFolder_(tr("在文件夹中显示")),
      paste_(tr("粘贴到此文件夹")), newFolder_(tr("新建文件夹")) {
    separator_.setSeparator(true);
    connect(&popup_, &FolderPopup::menuRequested, this, &EntryMenu::open);
    // The menu goes with the popups it was opened in.
    connect(&popup_, &FolderPopup::hidden, this, [this] {
        if (!popup_.isVisible())
            menu_->hide();
    });
    // No preview covers the menu's rows while it is open.
    connect(menu_.get(), &FolderPopup::shown, this, [this] { preview_.setHeld(true); });
    connect(menu_.get(), &FolderPopup::hidden, this, [this] { preview_.setHeld(false); });
    connect(&rename_, &QAction::triggered, this, [this] { emit renameRequested(entryPath_); });
    connect(&trash_, &QAction::triggered, this, [this] { emit trashRequested(entryPath_); });
    connect(&showInFolder_, &QAction::triggered, this,
            [this] { emit showInFolderRequested(entryPath_); });
    connect(&paste_, &QAction::triggered, this, [this] { emit pasteRequested(folderPath_); });
    connect(&newFolder_, &QAction::triggered, this,
            [this] { emit newFolderRequested(folderPath_); });
}

EntryMenu::~EntryMenu() = default;

void EntryMenu::open(const QString& folderPath, const QString& entryPath, QPoint at) {
    folderPath_ = folderPath;
    entryPath_ = entryPath;
    QList<QAction*> commands;
    if (!entryPath.isEmpty())
        commands << &rename_ << &trash_ << &showInFolder_ << &separator_;
    // On an entry too: a full popup may have no empty space to right-click. Both act on the
    // folder the popup shows.
    commands << &paste_ << &newFolder_;
    menu_->setCommands(commands, false);
    menu_->setLabelRight(0);
    menu_->fill(at.x(), at.y());
    menu_->show();
}
