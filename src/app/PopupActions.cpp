/*
 * Carries out what the folder popup asks for: pasting a chosen entry, running a System-menu
 * command, moving or reordering a dragged entry, and adding files, pictures or snippets dropped
 * from other programs. The constructor connects the popup's signals to these handlers. Dropped
 * files wait in waitingCopies_ and are copied by one CopyInTask at a time, held in copying_. Its
 * progress shows in the note beside the bar after a quiet period timed by copyClock_. After a
 * change the handlers refill the affected popup directly; popupShowing finds it by walking the
 * chain of open popups from the first one.
 */
#include "app/PopupActions.h"

#include "app/CopyInTask.h"
#include "app/PasteReport.h"
#include "base/FileRoutines.h"
#include "base/NameCompare.h"
#include "delivery/Paste.h"
#include "library/CopyIn.h"
#include "library/EntryDrop.h"
#include "library/Library.h"
#include "library/LibraryNode.h"
#include "popup/FolderPopup.h"
#include "thumbnails/ThumbnailLoader.h"
#include "ui/BarNotice.h"
#include "ui/ErrorText.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDateTime>

PopupActions::PopupActions(Platform& platform, Library& library, FolderPopup& popup,
                           ThumbnailLoader& thumbnails, BarNotice& notice, const QWidget& bar)
    : platform_(platform), library_(library), popup_(popup), thumbnails_(thumbnails),
      notice_(notice), bar_(bar) {
    connect(&popup_, &FolderPopup::activated, this, &PopupActions::activate);
    connect(&popup_, &FolderPopup::dropRequested, this, &PopupActions::drop);
    connect(&popup_, &FolderPopup::incomingDropRequested, this, &PopupActions::dropIncoming);
    connect(&popup_, &FolderPopup::shown, &notice_, &QWidget::hide);
}

PopupActions::~PopupActions() = default;

void PopupActions::activate(const QString& path, NodeKind kind, int index) {
    switch (kind) {
    case NodeKind::Text:
        runReportingErrors([&] { report(path, pasteText(platform_, path)); });
        break;
    case NodeKind::Image: {
        std::exception_ptr failure;
        report(path, pastePicture(platform_, path, &failure));
        if (failure)
            tellNotPasted(path, failure);
        break;
    }
    case NodeKind::Command:
        // Commands live in the System menu, which no rescan replaces.
        if (LibraryNode* menu = popup_.node(); menu && index >= 0 && index < menu->childCount())
            menu->child(index)->trigger();
        break;
    case NodeKind::Folder:
    case NodeKind::Separator:
        break;
    }
}

void PopupActions::drop(FolderPopup* into, const QString& source, int index) {
    LibraryNode* folder = into->node();
    LibraryNode* target = folder->childOrNull(index);
    std::optional<FileError> error;
    QString movedTo;
    // dropEntry hands back the error and the new path through its out-parameters.
    switch (dropEntry(source, folder, target, &error, &movedTo)) {
    case DropResult::Reordered:
        // Only the popup the entry was dropped into is refilled to show the new order.
        into->refill();
        break;
    case DropResult::Moved:
        thumbnails_.forget(source);
        library_.notePathMoved(source, movedTo);
        // A move closes the popups instead of refilling them.
        popup_.hide();
        break;
    case DropResult::Failed:
        // Told once the drag has ended: a message box inside the drop would nest in the drag.
        QMetaObject::invokeMethod(
            qApp,
            [source, why = error ? errorText(*error) : QString()] {
                showMessageBox(
                    QStringLiteral("拖放 \"%1\" 时出现错误。\n%2").arg(nodeName(source), why),
                    MessageKind::Error);
            },
            Qt::QueuedConnection);
        // Refilled so the popup shows the folder as it is after the failure.
        into->refill();
        break;
    }
}

void PopupActions::dropIncoming(FolderPopup* into, const DroppedData& data, int index) {
    const LibraryNode* folder = into->node();
    const LibraryNode* before = folder->childOrNull(index);
    // The entry at `index`, if any, gives the name the new items go in front of; none means the
    // end.
    const QString beforeName = before ? nodeName(before->path()) : QString();
    if (!data.files.isEmpty()) {
        // Queued; a copy starts only when none is running, so drops are copied one after another.
        waitingCopies_.push_back({data.files, folder->path(), folder->caption(), beforeName});
        if (!copying_)
            startNextCopy();
        return;
    }
    if (data.savingPath.isEmpty()) {
        addDroppedPicture(data, folder->path(), folder->caption(), beforeName);
        return;
    }
    // The source writes the file after the drop: the popup goes on meanwhile.
    waitForSavedPicture(data, this,
                        [this, folderPath = folder->path(), caption = folder->caption(),
                         beforeName](const DroppedData& saved) {
                            addDroppedPicture(saved, folderPath, caption, beforeName);
                        });
}

void PopupActions::addDroppedPicture(const DroppedData& data, const QString& folderPath,
                                     const QString& caption, const QString& beforeName) {
    CopyInReport report;
    if (data.pictureBytes.isEmpty()) {
        // Without bytes, the address or "?" is reported as one refused picture.
        report.refused << (data.pictureAddress.isEmpty() ? QStringLiteral("?")
                                                         : data.pictureAddress);
    } else {
        report = writePictureFile(
            data.pictureBytes,
            droppedPictureName(data.pictureAddress, QDateTime::currentDateTime()), folderPath);
        listCopiedEntries(folderPath, beforeName, report);
    }
    reportCopyIn(folderPath, caption, report, false);
}

void PopupActions::startNextCopy() {
    if (waitingCopies_.empty())
        return;
    // Copied out before pop_front destroys the front element.
    const WaitingCopy copy = waitingCopies_.front();
    waitingCopies_.pop_front();
    // Restarted per copy, so the 500 ms quiet period counts from this copy's start.
    copyClock_.start();
    copying_ = std::make_unique<CopyInTask>(
        copy.sources, copy.folderPath, copy.beforeName,
        [this, caption = copy.caption](qint64 copied, qint64 total) {
            showCopyProgress(caption, copied, total);
        },
        [this, copy](const CopyInReport& report) { copyFinished(copy, report); });
    copying_->start();
}

void PopupActions::showCopyProgress(const QString& caption, qint64 copied, qint64 total) {
    // A short copy says nothing until it ends; the note never covers an open popup.
    constexpr qint64 kQuietMs = 500;
    // Hidden for the first 500 ms and while a popup is open; a call that arrives after copying_ is
    // cleared is ignored.
    if (copyClock_.elapsed() < kQuietMs || popup_.isVisible() || !copying_)
        return;
    // Integer percent: 3 of 8 gives 37; a zero total shows 0.
    const qint64 percent = total > 0 ? copied * 100 / total : 0;
    notice_.showWorking(
        bar_.frameGeometry(),
        QStringLiteral("正在添加到 \"%1\"：%2%\n点此停止").arg(caption).arg(percent), [this] {
            // Guards a press on the note after the copy has already ended.
            if (copying_)
                copying_->stop();
        });
}

void PopupActions::copyFinished(const WaitingCopy& copy, const CopyInReport& report) {
    // Called by the task itself: it goes once this call has returned.
    copying_.release()->deleteLater();
    // Progress is recognized by the note's opening words, so another message shown meanwhile
    // stays.
    if (notice_.isVisible() && notice_.text().startsWith(QStringLiteral("正在添加到")))
        notice_.hide();
    reportCopyIn(copy.folderPath, copy.caption, report, true);
    // Starts the next queued drop, if there is one.
    startNextCopy();
}

FolderPopup* PopupActions::popupShowing(const QString& path) const {
    // Follows submenus from the first popup while each is visible. It returns the one showing
    // `path`, or null when none does, e.g. when the popups are closed.
    for (FolderPopup* open = &popup_; open && open->isVisible(); open = open->submenu())
        if (open->node() && open->node()->path() == path)
            return open;
    return nullptr;
}

void PopupActions::addSnippet(FolderPopup* into, const QString& text) {
    // The snippet is added to the folder node of the popup it was asked for in.
    reportCopyIn(into->node()->path(), into->node()->caption(), addSnippetFile(text, into->node()),
                 false);
}

void PopupActions::tellNotPasted(const QString& path, const std::exception_ptr& failure) {
    QString reason;
    try {
        // Only a std::exception yields a reason; other exception types are not caught here.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        reason = errorText(error);
    }
    tell(QStringLiteral("无法粘贴 \"%1\"：%2").arg(nodeName(path), reason));
}

void PopupActions::tell(const QString& text) {
    notice_.showBeside(bar_.frameGeometry(), text);
}

void PopupActions::reportCopyIn(const QString& folderPath, const QString& caption,
                                const CopyInReport& report, bool fromFiles) {
    // Only an open popup that shows this folder is refilled.
    if (FolderPopup* showing = popupShowing(folderPath))
        showing->refill();
    QStringList lines;
    if (report.error)
        lines << QStringLiteral("添加到 \"%1\" 时出现错误。").arg(caption)
              << errorText(*report.error);
    if (report.stopped)
        lines << QStringLiteral("已停止添加到 \"%1\"，之前添加的 %2 项保留。")
                     .arg(caption)
                     .arg(report.added.size());
    // At most ten refused names are listed, then a total: 13 refused gives ten names and a line
    // saying 13.
    constexpr int kMostNamesListed = 10;
    if (fromFiles && !report.refused.isEmpty()) {
        lines << QStringLiteral("以下项目不是图片或文本，没有添加：")
              << report.refused.mid(0, kMostNamesListed);
        if (report.refused.size() > kMostNamesListed)
            lines << QStringLiteral("……（共 %1 个）").arg(report.refused.size());
    } else if (!report.refused.isEmpty()) {
        lines << QStringLiteral("拖来的不是图片（或只有图片的网址），没有添加。");
    }
    if (!lines.isEmpty())
        tell(lines.join(u'\n'));
}

void PopupActions::report(const QString& path, PasteResult result) {
    // Pictures that are missing or cannot be decoded never reached the clipboard and are not
    // recorded as used.
    if (result != PasteResult::PictureMissing && result != PasteResult::NotDecodable)
        library_.notePasted(path);
    // CopiedOnly shows the note's own message. Every other result goes to reportPasteResult.
    if (result == PasteResult::CopiedOnly)
        notice_.showBeside(bar_.frameGeometry());
    else
        reportPasteResult(result);
}
