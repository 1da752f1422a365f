/*
 * Turns requests from the folder popup and the entry menu into file operations on the library,
 * each keyed by a path. The constructor connects the popup's and menu's signals to handler slots.
 * A handler reads the folder through readFolder, calls a file routine, then tells the library
 * through noteFolderWritten or notePathMoved and drops stale thumbnails. Dropped files wait in
 * waitingCopies_ and are copied by at most one CopyInTask at a time, held in copying_, while
 * copyClock_ times it for the progress note. Outcomes reach the user in the note beside the bar
 * through tell, or in a deferred message box through reportErrorLater.
 */
#include "app/LibraryController.h"

#include "app/CopyInTask.h"
#include "app/PasteReport.h"
#include "base/FileRoutines.h"
#include "base/NameCompare.h"
#include "delivery/Paste.h"
#include "library/CopyIn.h"
#include "library/EntryDrop.h"
#include "library/EntryEdits.h"
#include "library/FolderScan.h"
#include "library/Library.h"
#include "library/LibraryNode.h"
#include "platform/windowing/Platform.h"
#include "popup/DroppedData.h"
#include "popup/EntryMenu.h"
#include "popup/FolderPopup.h"
#include "thumbnails/ThumbnailLoader.h"
#include "ui/BarNotice.h"
#include "ui/ErrorText.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QInputDialog>
#include <QMimeData>

namespace {
// Puts the action text and the error's description on two lines; with no error, only the action
// text is returned.
QString failureText(const QString& what, const std::optional<FileError>& error) {
    return error ? what + QLatin1Char('\n') + errorText(*error) : what;
}
} // namespace

LibraryController::LibraryController(Platform& platform, Library& library, FolderPopup& popup,
                                     EntryMenu& menu, ThumbnailLoader& thumbnails,
                                     BarNotice& notice, const QWidget& bar,
                                     const QString& trashFolder)
    : platform_(platform), library_(library), popup_(popup), thumbnails_(thumbnails),
      notice_(notice), bar_(bar), trashFolder_(trashFolder) {
    connect(&popup_, &FolderPopup::activated, this, &LibraryController::activate);
    connect(&popup_, &FolderPopup::moveRequested, this, &LibraryController::move);
    connect(&popup_, &FolderPopup::copyInRequested, this, &LibraryController::copyIn);
    // A popup coming up hides the note, so the note never stays over a popup.
    connect(&popup_, &FolderPopup::shown, &notice_, &QWidget::hide);
    connect(&menu, &EntryMenu::renameRequested, this, &LibraryController::rename);
    connect(&menu, &EntryMenu::trashRequested, this, &LibraryController::moveToTrash);
    connect(&menu, &EntryMenu::showInFolderRequested, this, &LibraryController::showInFolder);
    connect(&menu, &EntryMenu::pasteRequested, this, &LibraryController::pasteInto);
    connect(&menu, &EntryMenu::newFolderRequested, this, &LibraryController::makeFolder);
}

LibraryController::~LibraryController() = default;

// Text pastes run inside runReportingErrors. Picture pastes hand back any failure through an
// exception_ptr, so the note can say why. Other kinds do nothing.
void LibraryController::activate(const QString& path, NodeKind kind) {
    if (kind == NodeKind::Text) {
        runReportingErrors([&] { report(path, pasteText(platform_, path)); });
    } else if (kind == NodeKind::Image) {
        std::exception_ptr failure;
        // The result is reported before the failure is told, so a paste that reached the clipboard
        // is still recorded.
        report(path, pastePicture(platform_, path, &failure));
        if (failure)
            tellNotPasted(path, failure);
    }
}

void LibraryController::move(const QString& source, const QString& folderPath,
                             const QString& targetPath) {
    std::unique_ptr<LibraryNode> scanned;
    // `scanned` owns the node when the library has none loaded, so it must outlive every use of
    // `folder` in this call.
    LibraryNode* folder = readFolder(folderPath, scanned);
    if (!folder)
        return; // the folder cannot be read: said once this request has returned
    // An empty targetPath means the drop landed on the placeholder, and no target is passed.
    LibraryNode* target = targetPath.isEmpty() ? nullptr : folder->childWithPath(targetPath);
    const DropOutcome dropped = dropEntry(source, folder, target);
    switch (dropped.result) {
    case DropResult::Reordered:
        // Marked written so the popup reads the folder again and shows the new order.
        library_.noteFolderWritten(folderPath);
        break;
    case DropResult::Moved:
        // The thumbnail was cached under the old path, which no longer names the file.
        thumbnails_.forget(source);
        library_.notePathMoved(source, dropped.movedTo);
        popup_.hide();
        break;
    case DropResult::Failed:
        // Marked written so the popup shows the folder as it now is after the failed drop.
        library_.noteFolderWritten(folderPath);
        break;
    }
    // Told once the drag has ended: a message box inside the drop would nest in the drag. A
    // move whose order file could not follow is told too; the move stands.
    if (dropped.error)
        reportErrorLater(
            tr("拖放 \"%1\" 时出现错误。\n%2").arg(nodeName(source), errorText(*dropped.error)));
}

void LibraryController::copyIn(const DroppedData& data, const QString& folderPath,
                               const QString& beforePath) {
    const QString caption = nodeName(folderPath);
    const QString beforeName = beforePath.isEmpty() ? QString() : nodeName(beforePath);
    // Files are queued, not copied at once. A copy starts here only when none is running, so drops
    // are copied one after another in the order they arrived.
    if (!data.files.isEmpty()) {
        waitingCopies_.push_back({data.files, folderPath, caption, beforeName});
        if (!copying_)
            startNextCopy();
        return;
    }
    // With no saving path, the drag carried the picture's bytes, or only its address, itself.
    if (data.savingPath.isEmpty()) {
        addDroppedPicture(data, folderPath, caption, beforeName);
        return;
    }
    // The source writes the file after the drop: the popup goes on meanwhile.
    waitForSavedPicture(data, this,
                        [this, folderPath, caption, beforeName](const DroppedData& saved) {
                            addDroppedPicture(saved, folderPath, caption, beforeName);
                        });
}

void LibraryController::addDroppedPicture(const DroppedData& data, const QString& folderPath,
                                          const QString& caption, const QString& beforeName) {
    CopyInReport report;
    // Empty bytes leave nothing to write. The address, or "?" when there is none, is listed as
    // refused, and reportCopyIn tells it as one refused picture.
    if (data.pictureBytes.isEmpty()) {
        report.refused << (data.pictureAddress.isEmpty() ? QStringLiteral("?")
                                                         : data.pictureAddress);
    } else {
        report = writePictureFile(
            data.pictureBytes,
            droppedPictureName(data.pictureAddress, QDateTime::currentDateTime()), folderPath);
        // Places the written entry in the folder's order in front of beforeName, or at the end
        // when beforeName is empty.
        listCopiedEntries(folderPath, beforeName, report);
    }
    // false: a refused picture is told with one sentence, not a list of file names.
    reportCopyIn(folderPath, caption, report, false);
}

void LibraryController::startNextCopy() {
    if (waitingCopies_.empty())
        return;
    // Copied out before pop_front, which destroys the front element.
    const WaitingCopy copy = waitingCopies_.front();
    waitingCopies_.pop_front();
    // Restarted for each copy, so the quiet period counts from this copy's start.
    copyClock_.start();
    copying_ = std::make_unique<CopyInTask>(
        copy.sources, copy.folderPath, copy.beforeName,
        [this, caption = copy.caption](qint64 copied, qint64 total) {
            showCopyProgress(caption, copied, total);
        },
        [this, copy](const CopyInReport& report) { copyFinished(copy, report); });
    copying_->start();
}

void LibraryController::showCopyProgress(const QString& caption, qint64 copied, qint64 total) {
    // A short copy says nothing until it ends; the note never covers an open popup.
    constexpr qint64 kQuietMs = 500;
    // Progress stays hidden for the first 500 ms and while a popup is open, and it is ignored once
    // copying_ is null after the task finished.
    if (copyClock_.elapsed() < kQuietMs || popup_.isVisible() || !copying_)
        return;
    // Integer percent: 3 copied of 8 gives 300 / 8 = 37. A total of zero shows 0 instead of
    // dividing by zero.
    const qint64 percent = total > 0 ? copied * 100 / total : 0;
    notice_.showWorking(
        bar_.frameGeometry(),
        tr("正在添加到 \"%1\"：%2%\n点此停止").arg(caption, QString::number(percent)), [this] {
            if (copying_)
                copying_->stop();
        });
}

void LibraryController::copyFinished(const WaitingCopy& copy, const CopyInReport& report) {
    // Called by the task itself: it goes once this call has returned.
    copying_.release()->deleteLater();
    // The note is hidden only while it shows copy progress, not when it holds a message told
    // meanwhile.
    if (notice_.showsWork())
        notice_.hide();
    reportCopyIn(copy.folderPath, copy.caption, report, true);
    // Starts the next queued drop, if there is one.
    startNextCopy();
}

LibraryNode* LibraryController::readFolder(const QString& folderPath,
                                           std::unique_ptr<LibraryNode>& scanned) {
    // A folder the library holds is read in place. Otherwise a new folder node is built into
    // `scanned` and read there.
    LibraryNode* folder = library_.loadedFolder(folderPath);
    if (folder)
        return runReportingErrorsLater([&] { library_.loadFolder(folder); }) ? folder : nullptr;
    scanned = std::make_unique<LibraryNode>(QString(), folderPath, NodeKind::Folder);
    return runReportingErrorsLater([&] { loadFolderItems(scanned.get()); }) ? scanned.get()
                                                                            : nullptr;
}

void LibraryController::addSnippet(const QString& folderPath, const QString& text) {
    std::unique_ptr<LibraryNode> scanned;
    LibraryNode* folder = readFolder(folderPath, scanned);
    if (!folder)
        return;
    // The new snippet goes in through the folder's read node, then the change is reported like any
    // other addition.
    reportCopyIn(folderPath, nodeName(folderPath), addSnippetFile(text, folder), false);
}

void LibraryController::pasteInto(const QString& folderPath) {
    // The clipboard may be null. Then nothing is read and the text branch is skipped.
    const QMimeData* clipboard = platform_.clipboard().clipboardContents();
    const DroppedData data = clipboard ? readDroppedData(*clipboard) : DroppedData();
    // Pictures and files take precedence over text, and text that is only whitespace counts as
    // nothing.
    if (!data.isEmpty())
        copyIn(data, folderPath, QString());
    else if (clipboard && clipboard->hasText() && !clipboard->text().trimmed().isEmpty())
        addSnippet(folderPath, clipboard->text());
    else
        tell(tr("剪贴板中没有图片、文件或文本。"));
}

void LibraryController::makeFolder(const QString& folderPath) {
    const FileOutcome made = makeNewFolder(folderPath + PathSeparator + tr("新建文件夹"));
    // A failure is told later, but the folder is marked written either way.
    if (!made.done())
        reportErrorLater(failureText(tr("无法新建文件夹。"), made.error));
    library_.noteFolderWritten(folderPath);
}

void LibraryController::rename(const QString& path) {
    // The dialog takes the keyboard, which the popups never do: they close first, and the
    // dialog runs once this handler has returned.
    popup_.hide();
    QMetaObject::invokeMethod(
        this,
        [this, path, caption = captionOf(path)] {
            // The name is edited without its extension, which stays.
            bool ok = false;
            const QString name = QInputDialog::getText(nullptr, tr("重命名"), tr("新名称："),
                                                       QLineEdit::Normal, editableName(path), &ok)
                                     .trimmed();
            // Cancelling, or a name that gives back the current file name, changes nothing.
            if (!ok || renamedFileName(path, name) == nodeName(path))
                return;
            // The new name is checked before anything on disk is touched, and a problem is shown
            // at once.
            if (const NameProblem problem = renameProblem(path, name);
                problem != NameProblem::None) {
                showMessageBox(nameProblemText(problem), MessageKind::Error);
                return;
            }
            // Scanned afresh: the folder may have changed while the dialog was open.
            const QString folderPath = folderOf(path);
            LibraryNode scanned(QString(), folderPath, NodeKind::Folder);
            runReportingErrors([&] { loadFolderItems(&scanned); });
            const FileOutcome renamed = renameEntry(&scanned, path, name);
            if (!renamed.done()) {
                showMessageBox(failureText(tr("无法重命名 \"%1\"。").arg(caption), renamed.error),
                               MessageKind::Error);
                return;
            }
            // The thumbnail under the old path is dropped, the library learns the new path, and
            // the folder is marked written.
            thumbnails_.forget(path);
            library_.notePathMoved(path, renamed.path);
            library_.noteFolderWritten(folderPath);
            if (renamed.error) // renamed, but its Order.ini line could not follow
                showMessageBox(errorText(*renamed.error), MessageKind::Error);
        },
        Qt::QueuedConnection);
}

void LibraryController::moveToTrash(const QString& path) {
    const QString folderPath = folderOf(path);
    const QString caption = captionOf(path);
    std::unique_ptr<LibraryNode> scanned;
    LibraryNode* folder = readFolder(folderPath, scanned);
    if (!folder)
        return; // its Order.ini is rewritten from its entries: never from entries not read
    const FileOutcome trashed =
        ::moveToTrash(folder, path, trashFolder_, QDateTime::currentDateTime());
    // Three outcomes: not trashed (the text names the entry), trashed with a later error (only
    // that error is told), or fully done (nothing is told).
    if (!trashed.done() || trashed.error)
        reportErrorLater(
            failureText(trashed.done() ? QString() : tr("无法把 \"%1\" 移到回收站。").arg(caption),
                        trashed.error));
    // A thumbnail is dropped only when the file really left its path.
    if (trashed.done())
        thumbnails_.forget(path);
    // Marked written in every case, so the popup shows the folder as it now is.
    library_.noteFolderWritten(folderPath);
}

void LibraryController::showInFolder(const QString& path) {
    // The popups close first. The callback runs only when no file manager can open the folder.
    popup_.hide();
    const QString folder = folderOf(path);
    platform_.desktop().showInFileManager(path, [folder] {
        reportErrorLater(tr("无法打开文件夹 \"%1\"：没有可以打开它的文件管理器。")
                             .arg(QDir::toNativeSeparators(folder)));
    });
}

QString LibraryController::captionOf(const QString& path) const {
    // Uses the caption of the entry in the loaded folder. It falls back to the file name when the
    // folder is not loaded or holds no such entry.
    if (const LibraryNode* folder = library_.loadedFolder(folderOf(path)))
        if (const LibraryNode* entry = folder->childWithPath(path))
            return entry->caption();
    return nodeName(path);
}

void LibraryController::tellNotPasted(const QString& path, const std::exception_ptr& failure) {
    QString reason;
    // A reason is read only from a std::exception; an exception of another type is not caught
    // here.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        reason = errorText(error);
    }
    tell(tr("无法粘贴 \"%1\"：%2").arg(nodeName(path), reason));
}

void LibraryController::tell(const QString& text) {
    // The note is placed by the bar's frame geometry.
    notice_.showBeside(bar_.frameGeometry(), text);
}

void LibraryController::reportCopyIn(const QString& folderPath, const QString& caption,
                                     const CopyInReport& report, bool fromFiles) {
    // The folder is marked written first, even when nothing was added, so the popup reads it
    // again.
    library_.noteFolderWritten(folderPath);
    QStringList lines;
    if (report.error)
        lines << tr("添加到 \"%1\" 时出现错误。").arg(caption) << errorText(*report.error);
    if (report.stopped)
        lines << tr("已停止添加到 \"%1\"，之前添加的 %n 项保留。", nullptr,
                    static_cast<int>(report.added.size()))
                     .arg(caption);
    // At most ten refused names are listed, then a total: 13 refused gives ten names and a line
    // counting 13.
    constexpr int kMostNamesListed = 10;
    if (fromFiles && !report.refused.isEmpty()) {
        lines << tr("以下项目不是图片或文本，没有添加：")
              << report.refused.mid(0, kMostNamesListed);
        if (report.refused.size() > kMostNamesListed)
            lines << tr("……（共 %n 个）", nullptr, static_cast<int>(report.refused.size()));
    } else if (!report.refused.isEmpty()) {
        // The non-file case: a dropped picture that had no bytes.
        lines << tr("拖来的不是图片（或只有图片的网址），没有添加。");
    }
    if (!lines.isEmpty())
        tell(lines.join(u'\n'));
}

void LibraryController::report(const QString& path, PasteResult result) {
    // A missing or undecodable picture never reached the clipboard, so it is not recorded as used;
    // every other result is.
    if (result != PasteResult::PictureMissing && result != PasteResult::NotDecodable)
        library_.notePasted(path);
    // CopiedOnly shows the note's own message. Every other result goes to reportPasteResult.
    if (result == PasteResult::CopiedOnly)
        notice_.showBeside(bar_.frameGeometry());
    else
        reportPasteResult(result);
}
