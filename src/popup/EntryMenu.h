#pragma once

#include <QAction>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class FolderPopup;
class PreviewWindow;
struct PopupContext;

// The small menu a right-click opens in a folder's popup, drawn as a popup of its own (it never
// takes the focus): on an entry 重命名…, 移到回收站 and 在文件夹中显示; everywhere
// 粘贴到此文件夹 and 新建文件夹, for the folder the popup shows. It only asks: each command
// is a request keyed by path, carried out by whoever listens.
class EntryMenu : public QObject {
    Q_OBJECT
public:
    // `popup` is the first-level popup whose right-clicks open the menu.
    EntryMenu(const PopupContext& context, FolderPopup& popup);
    ~EntryMenu() override;

    // The menu's own popup (tests).
    FolderPopup& menuPopup() const { return *menu_; }

    // Opens the menu at the screen point `at` for the folder at `folderPath` and its entry
    // `entryPath` (empty: the folder alone).
    void open(const QString& folderPath, const QString& entryPath, QPoint at);

signals:
    void renameRequested(const QString& path);
    void trashRequested(const QString& path);
    void showInFolderRequested(const QString& path);
    // The clipboard's pictures, files or text go into the folder.
    void pasteRequested(const QString& folderPath);
    void newFolderRequested(const QString& folderPath);

private:
    FolderPopup& popup_;
    PreviewWindow& preview_;
    std::unique_ptr<FolderPopup> menu_;
    QAction rename_;
    QAction trash_;
    QAction showInFolder_;
    QAction separator_;
    QAction paste_;
    QAction newFolder_;
    // What the menu was opened on.
    QString folderPath_;
    QString entryPath_;
};
