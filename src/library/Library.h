#pragma once

#include "library/LibraryNode.h"
#include "library/RecentList.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <cstdint>

// The library tree: the root, whose path is the library folder, with 最近使用 (the recently
// pasted, once anything was) as its first child, then one child per top-level folder. Owns
// every node.
class Library : public QObject {
    Q_OBJECT
public:
    // `recentFile` keeps the recent list across starts (none: kept for this run only).
    explicit Library(const QString& dataDir, const QString& recentFile = {});

    LibraryNode* root() const { return root_.get(); }
    const QString& dataDir() const { return root_->path(); }
    // The 最近使用 node while the recent list has anything, else null. Its children are made
    // by fillRecentNode, not by a folder scan.
    LibraryNode* recentNode() const { return recentNode_; }
    const RecentList& recent() const { return recent_; }

    // The picture or snippet at `path` was pasted: it goes first in the recent list, and the
    // 最近使用 label appears if it was not there. Never throws: a list that cannot be saved is
    // logged and still kept for this run.
    void notePasted(const QString& path);
    // Empties the recent list; the label goes.
    void clearRecent();
    // A file or folder moved inside the library: recent entries at or in it follow.
    void notePathMoved(const QString& from, const QString& to);
    // Rebuilds the 最近使用 node's children from the list, leaving out files that are gone.
    void fillRecentNode();
    // Leaves out of the recent list the files that are gone; false when none is left (the
    // label stays until clearRecent takes it away).
    bool pruneRecent();

    // Reads the folder's entries into `folder` (see loadFolderItems; throws FileError), unless
    // they were read before and the folder has not changed since: a folder that was read is
    // watched, and its own last-write time is kept, so that a change by this program or
    // another (an entry added, removed or renamed) makes the next load read it again.
    // `reread` reads it in any case. True when it read the folder.
    bool loadFolder(LibraryNode* folder, bool reread = false);
    // After folderChanged: reads the folder once, and takes its entries into `folder` only
    // when they differ from `folder`'s children (their paths, kinds and order); true then. A
    // change they do not show (a thumbnail written beside a picture) leaves the nodes as they
    // are and counts as read, so that the next load reads nothing. Throws FileError.
    bool reloadIfEntriesChanged(LibraryNode* folder);

    // Rescans the top-level folders (see loadTopFolders); throws FileError. The folders found
    // are announced either way.
    void reloadTopFolders();

    // The node of the folder at `path` among those read so far (a top-level folder, or a
    // folder inside one whose entries were read); null when none. Its own entries may not be
    // read yet: loadFolder reads them.
    LibraryNode* loadedFolder(const QString& path) const;
    // This program just changed the folder at `path` (an entry written, moved, renamed or
    // trashed): folderWritten tells whoever shows it, at once.
    void noteFolderWritten(const QString& path);

signals:
    // The top-level folders were rescanned: whoever shows them follows.
    void topFoldersReloaded();
    // The 最近使用 label came or went (the first paste, 清除最近使用); the folders are as they
    // were.
    void recentLabelChanged();
    // A folder read by loadFolder changed on disk (an entry added, removed or renamed, by this
    // program or another), told a moment later and at most a few times a second: whoever
    // shows it may load it again.
    void folderChanged(const QString& path);
    // This program changed the folder at `path` (noteFolderWritten): whoever shows it reads
    // it again now.
    void folderWritten(const QString& path);

private:
    // Puts the 最近使用 node first, or takes it away, as the list says.
    void placeRecentNode();

    std::unique_ptr<LibraryNode> root_;
    LibraryNode* recentNode_ = nullptr;
    RecentList recent_;
    QFileSystemWatcher folderWatch_;        // the folders read by loadFolder
    QSet<QString> changedFolders_;          // watched ones changed since they were read
    QSet<QString> untoldChanges_;           // changed ones not yet told by folderChanged
    QTimer changesTold_;                    // gathers a burst of changes (a copy) into one
    QHash<QString, std::int64_t> loadedAt_; // each read folder's own time when it was read
};
