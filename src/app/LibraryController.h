#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <deque>
#include <memory>

class BarNotice;
class CopyInTask;
class EntryMenu;
class FolderPopup;
class Library;
class LibraryNode;
struct CopyInReport;
struct DroppedData;
class Platform;
class QWidget;
class ThumbnailLoader;
enum class NodeKind;
enum class PasteResult;

// Carries out what the popups and the entry menu ask for, each request keyed by path: a chosen
// picture or snippet is pasted into the focused chat; a dragged entry is moved or reordered;
// files and pictures from other programs are copied in (on a thread of their own, with their
// progress in the note beside the bar); entries are renamed, trashed, shown in the file
// manager; folders are made and filled from the clipboard. Every change to a folder is told
// through the library (Library::noteFolderWritten), so the popup showing it reads it again.
// Failures are told once the handler that asked has returned: in the note beside the bar, or
// in a message box for what needs an answer.
class LibraryController : public QObject {
    Q_OBJECT

public:
    // `popup` is the first-level popup and `menu` the entry menu, whose requests this takes;
    // `bar` places the note; `trashFolder` is the user's Trash ($XDG_DATA_HOME/Trash).
    LibraryController(Platform& platform, Library& library, FolderPopup& popup, EntryMenu& menu,
                      ThumbnailLoader& thumbnails, BarNotice& notice, const QWidget& bar,
                      const QString& trashFolder);
    ~LibraryController() override;

    // A copy of dropped files runs or waits.
    bool isCopying() const { return copying_ != nullptr; }

    // The picture or snippet at `path` was chosen: pasted into the focused chat.
    void activate(const QString& path, NodeKind kind);
    // The entry at `source` was dropped in the folder at `folderPath` on its entry
    // `targetPath` (empty: the placeholder): a reorder is shown in its popup, a move closes
    // the popups, a failure is reported once the drag has ended.
    void move(const QString& source, const QString& folderPath, const QString& targetPath);
    // Files or a picture from another program go into the folder at `folderPath`, in front of
    // its entry `beforePath` (empty: at the end); what was left out or failed is told in the
    // note beside the bar. Files are copied one drop after the other; a long copy shows its
    // progress in the note, where a press stops it.
    void copyIn(const DroppedData& data, const QString& folderPath, const QString& beforePath);
    // `text` becomes a new snippet at the end of the folder.
    void addSnippet(const QString& folderPath, const QString& text);
    // What the clipboard holds (pictures, files or text) goes into the folder.
    void pasteInto(const QString& folderPath);
    void makeFolder(const QString& folderPath);
    // Closes the popups and asks for the entry's new name, once the request has returned.
    void rename(const QString& path);
    void moveToTrash(const QString& path);
    void showInFolder(const QString& path);
    // Shows `text` in the note beside the bar.
    void tell(const QString& text);

private:
    struct WaitingCopy {
        QStringList sources;
        QString folderPath;
        QString caption;
        QString beforeName;
    };
    // The dropped picture (the drag's own, or the file its source saved after the drop) goes
    // into the folder at `folderPath`, in front of its entry `beforeName`.
    void addDroppedPicture(const DroppedData& data, const QString& folderPath,
                           const QString& caption, const QString& beforeName);
    void startNextCopy();
    void showCopyProgress(const QString& caption, qint64 copied, qint64 total);
    void copyFinished(const WaitingCopy& copy, const CopyInReport& report);
    // Tells the popups of the change and names in the note what was left out or failed.
    void reportCopyIn(const QString& folderPath, const QString& caption, const CopyInReport& report,
                      bool fromFiles);
    // Tells how a paste of `path` went; one that reached the clipboard goes into 最近使用.
    void report(const QString& path, PasteResult result);
    // A picture that could not be pasted: the note beside the bar says why.
    void tellNotPasted(const QString& path, const std::exception_ptr& failure);
    // The folder's node with its entries read: the library's (read now when it never was, or
    // changed since), else one read for this request into `scanned`. Null when the folder
    // cannot be read, which is said once the request has returned. A change rewrites the
    // folder's Order.ini from these entries: a node whose entries were never read would empty
    // it.
    LibraryNode* readFolder(const QString& folderPath, std::unique_ptr<LibraryNode>& scanned);
    // The entry's caption as its popup shows it (a snippet without ".txt").
    QString captionOf(const QString& path) const;

    Platform& platform_;
    Library& library_;
    FolderPopup& popup_;
    ThumbnailLoader& thumbnails_;
    BarNotice& notice_;
    const QWidget& bar_;
    QString trashFolder_;
    std::unique_ptr<CopyInTask> copying_;
    std::deque<WaitingCopy> waitingCopies_;
    QElapsedTimer copyClock_; // since the running copy started
};
