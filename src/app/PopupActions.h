#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <deque>
#include <memory>

class BarNotice;
class CopyInTask;
class FolderPopup;
class Library;
struct CopyInReport;
struct DroppedData;
class Platform;
class QWidget;
class ThumbnailLoader;
enum class NodeKind;
enum class PasteResult;

// What the popups' choices and drops do: a chosen picture or snippet is pasted into the focused
// chat, a command runs, and the user is told how a paste went (a message box for a missing
// file, the note beside the bar when the keys could not be sent); a dropped entry is moved in
// the library.
class PopupActions : public QObject {
public:
    // `bar` places the note; `library` keeps the recent list.
    PopupActions(Platform& platform, Library& library, FolderPopup& popup,
                 ThumbnailLoader& thumbnails, BarNotice& notice, const QWidget& bar);
    ~PopupActions() override;

    // A copy of dropped files runs or waits.
    bool isCopying() const { return copying_ != nullptr; }

    void activate(const QString& path, NodeKind kind, int index);
    // The entry at `source` was dropped in `into` on its entry at `index` (-1: the placeholder):
    // a reorder refills that popup, a move closes the popups, a failure is reported once the
    // drag has ended.
    void drop(FolderPopup* into, const QString& source, int index);
    // Files or a picture from another program were dropped in `into` in front of its entry at
    // `index` (-1: at the end): copied in, the popup showing the folder refilled, and what was
    // left out or failed told in the note beside the bar. Files are copied on a thread of
    // their own, one drop after the other; a long copy shows its progress in the note, where
    // a press stops it.
    void dropIncoming(FolderPopup* into, const DroppedData& data, int index);
    // `text` becomes a new snippet at the end of `into`'s folder.
    void addSnippet(FolderPopup* into, const QString& text);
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
    // The open popup (the top one or a submenu) that shows the folder at `path`, if any.
    FolderPopup* popupShowing(const QString& path) const;
    // Refills the popup showing the folder and names in the note what was left out or failed.
    void reportCopyIn(const QString& folderPath, const QString& caption, const CopyInReport& report,
                      bool fromFiles);
    // Tells how a paste of `path` went; one that reached the clipboard goes into 最近使用.
    void report(const QString& path, PasteResult result);
    // A picture that could not be pasted: the note beside the bar says why.
    void tellNotPasted(const QString& path, const std::exception_ptr& failure);

    Platform& platform_;
    Library& library_;
    FolderPopup& popup_;
    ThumbnailLoader& thumbnails_;
    BarNotice& notice_;
    const QWidget& bar_;
    std::unique_ptr<CopyInTask> copying_;
    std::deque<WaitingCopy> waitingCopies_;
    QElapsedTimer copyClock_; // since the running copy started
};
