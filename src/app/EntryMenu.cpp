/*
 * Builds and runs the right-click menu of a folder popup. open records the popup, folder, entry
 * path and caption it was called on, then fills commands_ with command nodes whose actions call
 * this class's handlers. menu_, a FolderPopup of its own, shows those nodes, and activating a row
 * triggers that node's action. Handlers that touch the popup first check with stillShowing that it
 * still shows the recorded folder. Failures found inside a handler are reported as message boxes
 * queued until the handler returns.
 */
#include "app/EntryMenu.h"

#include "app/PopupActions.h"
#include "base/FileRoutines.h"
#include "base/NameCompare.h"
#include "library/EntryEdits.h"
#include "library/FolderScan.h"
#include "library/Library.h"
#include "platform/windowing/Platform.h"
#include "popup/DroppedData.h"
#include "popup/FolderPopup.h"
#include "popup/PopupContext.h"
#include "popup/PreviewWindow.h"
#include "thumbnails/ThumbnailLoader.h"
#include "ui/ErrorText.h"
#include "ui/MessageBox.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMimeData>
#include <QUrl>

namespace {
// Told once the handler that found it has returned: a message box is a nested event loop.
void reportLater(const QString& text) {
    // Queued on qApp, so the box and its nested event loop open only after the current handler has
    // returned.
    QMetaObject::invokeMethod(
        qApp, [text] { showMessageBox(text, MessageKind::Error); }, Qt::QueuedConnection);
}

QString failureText(const QString& what, const std::optional<FileError>& error) {
    // With no FileError this is the text alone; otherwise the error's description follows on a
    // second line.
    return error ? what + QLatin1Char('\n') + errorText(*error) : what;
}

// The popup the menu was opened in, while it still shows that folder.
FolderPopup* stillShowing(const QPointer<FolderPopup>& popup, const QString& folderPath) {
    // Null when the popup was freed or hidden, has no node, or now shows a different folder.
    return popup && popup->isVisible() && popup->node() && popup->node()->path() == folderPath
               ? popup.data()
               : nullptr;
}
} // namespace

EntryMenu::EntryMenu(const PopupContext& context, FolderPopup& popup, PopupActions& actions,
                     const QString& trashFolder)
    : platform_(context.platform), library_(context.library), popup_(popup), actions_(actions),
      thumbnails_(context.thumbnails), preview_(context.preview), trashFolder_(trashFolder),
      menu_(std::make_unique<FolderPopup>(context)) {
    connect(&popup_, &FolderPopup::menuRequested, this, &EntryMenu::open);
    // The menu goes with the popups it was opened in.
    connect(&popup_, &FolderPopup::hidden, this, [this] {
        if (!popup_.isVisible())
            menu_->hide();
    });
    // No preview covers the menu's rows while it is open.
    connect(menu_.get(), &FolderPopup::shown, this, [this] { preview_.setHeld(true); });
    connect(menu_.get(), &FolderPopup::hidden, this, [this] { preview_.setHeld(false); });
    connect(menu_.get(), &FolderPopup::activated, this,
            [this](const QString&, NodeKind kind, int index) {
                // The bounds check drops rows outside commands_, and only NodeKind::Command rows
                // trigger, so separators do nothing.
                if (kind == NodeKind::Command && index >= 0 && index < commands_.childCount())
                    commands_.child(index)->trigger();
            });
}

EntryMenu::~EntryMenu() = default;

void EntryMenu::addCommand(const QString& caption, std::function<void()> action) {
    commands_.addChild(caption, QString(), NodeKind::Command)->setAction(std::move(action));
}

void EntryMenu::open(FolderPopup* in, int index, QPoint at) {
    LibraryNode* folder = in->node();
    target_ = in;
    folderPath_ = folder->path();
    // An index that names no child gives null, and the menu then holds only the two folder
    // commands.
    const LibraryNode* entry = folder->childOrNull(index);
    entryPath_ = entry ? entry->path() : QString();
    entryCaption_ = entry ? entry->caption() : QString();
    // The list is cleared on each opening, so no command from an earlier opening remains. Each
    // lambda captures only this and reads the recorded paths when it runs.
    commands_.clearChildren();
    if (entry) {
        addCommand(QStringLiteral("重命名…"), [this] { rename(); });
        addCommand(QStringLiteral("移到回收站"), [this] { moveToTrash(); });
        addCommand(QStringLiteral("在文件夹中显示"), [this] { showInFolder(); });
        commands_.addChild(QStringLiteral("-"), QString(), NodeKind::Separator);
    }
    // On an entry too: a full popup may have no empty space to right-click. Both act on the
    // folder the popup shows.
    addCommand(QStringLiteral("粘贴到此文件夹"), [this] { pasteIntoFolder(); });
    addCommand(QStringLiteral("新建文件夹"), [this] { makeFolder(); });
    menu_->setNode(&commands_);
    menu_->setLabelRight(0);
    menu_->fill(at.x(), at.y());
    menu_->show();
}

void EntryMenu::pasteIntoFolder() {
    // Does nothing if the popup has closed or now shows another folder.
    FolderPopup* into = stillShowing(target_, folderPath_);
    if (!into)
        return;
    const QMimeData* clipboard = platform_.clipboard().clipboardContents();
    // Images or files on the clipboard take the same route as a drop, with index -1. Only text
    // that is not all whitespace becomes a snippet, and anything else is told to the user.
    const DroppedData data = clipboard ? readDroppedData(*clipboard) : DroppedData();
    if (!data.isEmpty())
        actions_.dropIncoming(into, data, -1);
    else if (clipboard && clipboard->hasText() && !clipboard->text().trimmed().isEmpty())
        actions_.addSnippet(into, clipboard->text());
    else
        actions_.tell(QStringLiteral("剪贴板中没有图片、文件或文本。"));
}

void EntryMenu::makeFolder() {
    std::optional<FileError> error;
    if (!makeNewFolder(folderPath_ + PathSeparator + QStringLiteral("新建文件夹"), &error))
        reportLater(failureText(QStringLiteral("无法新建文件夹。"), error));
    // The popup is refilled whether or not the folder was made, so it shows whatever now exists.
    if (FolderPopup* into = stillShowing(target_, folderPath_))
        into->refill();
}

void EntryMenu::rename() {
    // The dialog takes the keyboard, which the popups never do: they close first, and the
    // dialog runs once this handler has returned.
    popup_.hide();
    // The path, folder and caption are captured by value because a later open may overwrite the
    // members before the queued dialog runs.
    QMetaObject::invokeMethod(
        this,
        [this, path = entryPath_, folder = folderPath_, caption = entryCaption_] {
            // The name is edited without its extension, which stays.
            bool ok = false;
            const QString name =
                QInputDialog::getText(nullptr, QStringLiteral("重命名"), QStringLiteral("新名称："),
                                      QLineEdit::Normal, editableName(path), &ok)
                    .trimmed();
            // Cancelling does nothing, and so does a name whose renamed file name equals the
            // current one.
            if (!ok || renamedFileName(path, name) == nodeName(path))
                return;
            if (const NameProblem problem = renameProblem(path, name);
                problem != NameProblem::None) {
                showMessageBox(nameProblemText(problem), MessageKind::Error);
                return;
            }
            // Scanned afresh: the library's nodes may have changed while the dialog was open.
            LibraryNode scanned(QString(), folder, NodeKind::Folder);
            runReportingErrors([&] { loadFolderItems(&scanned); });
            std::optional<FileError> error;
            QString renamedTo;
            if (!renameEntry(&scanned, path, name, &error, &renamedTo)) {
                showMessageBox(
                    failureText(QStringLiteral("无法重命名 \"%1\"。").arg(caption), error),
                    MessageKind::Error);
                return;
            }
            // The old path's thumbnail is dropped and the library is told of the move to
            // renamedTo, the name the entry actually got.
            thumbnails_.forget(path);
            library_.notePathMoved(path, renamedTo);
            if (error) // renamed, but its Order.ini line could not follow
                showMessageBox(errorText(*error), MessageKind::Error);
        },
        Qt::QueuedConnection);
}

void EntryMenu::moveToTrash() {
    FolderPopup* in = stillShowing(target_, folderPath_);
    LibraryNode scanned(QString(), folderPath_, NodeKind::Folder);
    // Without a popup still on the folder, an unfilled node for the same folder path is passed to
    // the trash routine instead of the popup's own node.
    LibraryNode* folder = in ? in->node() : &scanned;
    std::optional<FileError> error;
    const bool trashed =
        ::moveToTrash(folder, entryPath_, trashFolder_, QDateTime::currentDateTime(), &error);
    // If nothing was trashed, the failure and any error are reported; if the entry was trashed
    // with an error, only the error text follows.
    if (!trashed || error)
        reportLater(failureText(
            trashed ? QString() : QStringLiteral("无法把 \"%1\" 移到回收站。").arg(entryCaption_),
            error));
    // Only a moved entry loses its thumbnail, and a popup still on the folder is refilled either
    // way.
    if (trashed)
        thumbnails_.forget(entryPath_);
    if (in)
        in->refill();
}

void EntryMenu::showInFolder() {
    popup_.hide();
    // The file manager shows the entry selected in its folder, where the desktop offers that;
    // else, also without a session bus, the folder opens.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus, the folder opens directly.
    if (!bus.isConnected()) {
        openFolder(folderPath_);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, which is left empty here.
    call << QStringList{QUrl::fromLocalFile(entryPath_).toString()} << QString();
    // The call is asynchronous, so the GUI never waits for the file manager; the watcher is
    // parented to this and is deleted after the answer.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, folder = folderPath_] {
                // An error answer falls back to opening the folder; the folder is captured by
                // value because folderPath_ may change in the meantime.
                if (watcher->isError())
                    openFolder(folder);
                watcher->deleteLater();
            });
}

void EntryMenu::openFolder(const QString& folder) {
    // openUrl returns false when nothing opened the URL; the message is queued through
    // reportLater.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        reportLater(QStringLiteral("无法打开文件夹 \"%1\"：没有可以打开它的文件管理器。")
                        .arg(QDir::toNativeSeparators(folder)));
}
