#include "library/Library.h"

#include "library/FolderScan.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/Logging.h"

#include <utility>

namespace {
// Runs a change of the recent list. The list in memory follows it in any case; a list file that
// cannot be written costs only the list after a restart, said in the log. False then.
template <typename Change> bool changeRecentList(Change change) {
    try {
        change();
        return true;
    } catch (const FileError& error) {
        qCWarning(lcFiles) << "the recent list was not saved:" << error.what();
        return false;
    }
}
} // namespace

Library::Library(const QString& dataDir, const QString& recentFile)
    : root_(std::make_unique<LibraryNode>(QString(), dataDir, NodeKind::Folder)),
      recent_(recentFile) {
    recent_.load();
    placeRecentNode();
    // A copy of many files changes a folder hundreds of times a second: its watchers hear of
    // it a few times a second, however long it lasts.
    constexpr int kChangesToldEveryMs = 250;
    changesTold_.setSingleShot(true);
    changesTold_.setInterval(kChangesToldEveryMs);
    connect(&changesTold_, &QTimer::timeout, this, [this] {
        const QSet<QString> changed = std::exchange(untoldChanges_, {});
        for (const QString& folder : changed)
            emit folderChanged(folder);
    });
    connect(&folderWatch_, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& folder) {
                changedFolders_.insert(folder);
                untoldChanges_.insert(folder);
                if (!changesTold_.isActive())
                    changesTold_.start();
            });
}

bool Library::loadFolder(LibraryNode* folder, bool reread) {
    const QString& path = folder->path();
    // The watch tells of changes from other programs a moment after they are made; the
    // folder's own time tells at once of those this program just made.
    const std::optional<std::int64_t> changedAt = fileWriteTime(path);
    if (!reread && folder->childrenLoaded() && folderWatch_.directories().contains(path) &&
        !changedFolders_.contains(path) && changedAt && loadedAt_.value(path) == *changedAt)
        return false;
    // Watched before it is read: a change while it is read is not missed.
    if (!folderWatch_.directories().contains(path))
        folderWatch_.addPath(path); // fails quietly on a missing folder or a full watch list
    changedFolders_.remove(path);
    loadedAt_.remove(path);
    folder->clearChildren();
    loadFolderItems(folder); // throws, with the entries found so far
    folder->setChildrenLoaded();
    if (changedAt)
        loadedAt_.insert(path, *changedAt);
    return true;
}

bool Library::reloadIfEntriesChanged(LibraryNode* folder) {
    const QString& path = folder->path();
    const std::optional<std::int64_t> changedAt = fileWriteTime(path);
    LibraryNode onDisk(folder->caption(), path, folder->kind());
    loadFolderItems(&onDisk); // throws, leaving `folder` as it was
    onDisk.setChildrenLoaded();
    bool changed = !folder->childrenLoaded() || onDisk.childCount() != folder->childCount();
    for (int i = 0; !changed && i < onDisk.childCount(); ++i)
        changed = onDisk.child(i)->path() != folder->child(i)->path() ||
                  onDisk.child(i)->kind() != folder->child(i)->kind();
    if (changed)
        folder->takeChildrenOf(onDisk);
    if (!folderWatch_.directories().contains(path))
        folderWatch_.addPath(path);
    changedFolders_.remove(path);
    if (changedAt)
        loadedAt_.insert(path, *changedAt);
    return changed;
}

void Library::reloadTopFolders() {
    // The scan rebuilds every child, the 最近使用 node included.
    recentNode_ = nullptr;
    try {
        loadTopFolders(root_.get());
    } catch (...) {
        placeRecentNode();
        emit topFoldersReloaded(); // what was found before the order file failed
        throw;
    }
    placeRecentNode();
    emit topFoldersReloaded();
}

LibraryNode* Library::loadedFolder(const QString& path) const {
    if (path.isEmpty())
        return nullptr; // 最近使用 is no folder
    const QString inside = path + PathSeparator;
    LibraryNode* node = root_.get();
    while (node) {
        LibraryNode* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i) {
            LibraryNode* child = node->child(i);
            if (child->kind() != NodeKind::Folder || child->path().isEmpty())
                continue;
            if (child->path() == path)
                return child;
            if (inside.startsWith(child->path() + PathSeparator))
                next = child;
        }
        node = next;
    }
    return nullptr;
}

void Library::noteFolderWritten(const QString& path) {
    emit folderWritten(path);
}

void Library::placeRecentNode() {
    const bool wanted = !recent_.paths().isEmpty();
    if (wanted == (recentNode_ != nullptr))
        return;
    if (wanted) {
        recentNode_ = root_->addChild(tr("最近使用"), QString(), NodeKind::Folder);
        recentNode_->moveTo(0);
    } else {
        root_->removeChild(recentNode_->index());
        recentNode_ = nullptr;
    }
}

void Library::notePasted(const QString& path) {
    const bool labelShown = recentNode_ != nullptr;
    changeRecentList([&] { recent_.add(path); });
    placeRecentNode();
    if (!labelShown && recentNode_)
        emit recentLabelChanged();
}

void Library::clearRecent() {
    changeRecentList([&] { recent_.clear(); });
    const bool labelShown = recentNode_ != nullptr;
    placeRecentNode();
    if (labelShown)
        emit recentLabelChanged();
}

void Library::notePathMoved(const QString& from, const QString& to) {
    changeRecentList([&] { recent_.pathMoved(from, to); });
}

bool Library::pruneRecent() {
    changeRecentList([&] { recent_.dropMissing(); });
    return !recent_.paths().isEmpty();
}

void Library::fillRecentNode() {
    if (!recentNode_)
        return;
    recentNode_->clearChildren();
    QStringList paths;
    if (!changeRecentList([&] { paths = recent_.dropMissing(); }))
        paths = recent_.paths();
    for (const QString& path : paths)
        addFileNode(recentNode_, path);
}
