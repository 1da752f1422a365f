/*
 * Carries out the popups' trash and rename of a single entry. Both move the entry with
 * moveEntryNoReplace, so nothing already on disk is replaced. After the move they bring the
 * thumbnail and the node tree along, then finish in keepOrderFile, which reports the change as
 * done even when Order.ini could not be rewritten. The naming helpers split a name into the part
 * the user edits and the extension a file keeps. renameEntry checks renameProblem before it
 * touches the disk.
 */
#include "library/EntryEdits.h"

#include "base/FileRoutines.h"
#include "base/NameCompare.h"
#include "library/EntryDrop.h"
#include "library/LibraryNode.h"
#include "library/OrderFile.h"
#include "library/ThumbnailName.h"
#include "picture/Picture.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {
bool hasOrderFile(const LibraryNode* folder) {
    return fileExists(folder->path() + PathSeparator + OrderFileName);
}

// Rewrites the folder's Order.ini from its children, when it has one. The change is done
// either way: a failure comes with it and undoes nothing.
FileOutcome keepOrderFile(LibraryNode* folder, const QString& done) {
    FileOutcome outcome = FileOutcome::at(done);
    if (!hasOrderFile(folder))
        return outcome;
    try {
        // With no index and no name, as dropEntry passes for a reorder, nothing is inserted:
        // Order.ini is written from the children in their current order.
        saveOrderFile(folder, -1, QString());
    } catch (const FileError& failure) {
        outcome.error = failure;
    }
    return outcome;
}

// The path is cleaned for the message, so "a//b/" is reported as "a/b".
FileOutcome failure(FileProblem problem, const QString& path, int errorNumber = 0,
                    const QString& otherPath = QString()) {
    return FileOutcome::failed(FileError(problem, QDir::cleanPath(path), errorNumber, otherPath));
}
} // namespace

// Percent-encoding keeps "/" as it is, so "/home/u/a b.png" becomes "Path=/home/u/a%20b.png". The
// date carries no time zone: it is `now` as given.
QByteArray trashInfo(const QString& path, const QDateTime& now) {
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QDir::cleanPath(path), "/") +
           "\nDeletionDate=" + now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
           "\n";
}

FileOutcome moveToTrash(LibraryNode* folder, const QString& path, const QString& trashFolder,
                        const QDateTime& now) {
    const QString files = trashFolder + QStringLiteral("/files");
    const QString info = trashFolder + QStringLiteral("/info");
    // Whatever made either folder fail, it is reported as a write failure with EACCES.
    if (!forceDirectories(files) || !forceDirectories(info))
        return failure(FileProblem::WriteFailed, trashFolder, EACCES);
    // The name is claimed by creating its info file exclusively, as freedesktop.org's Trash
    // layout asks: two programs trashing "a.png" at once never take the same name.
    const QString name = nodeName(path);
    const bool isFolder = isDirectoryItself(path);
    // A candidate is skipped when files/ already holds it or its .trashinfo cannot be created new,
    // so a name claimed by another program is never reused.
    for (int n = 1; n <= MostNumberedNames; ++n) {
        const QString candidate = numberedName(name, n, isFolder);
        QFile claim(info + PathSeparator + candidate + QStringLiteral(".trashinfo"));
        if (pathExists(files + PathSeparator + candidate) || !claim.open(QIODevice::NewOnly))
            continue;
        claim.write(trashInfo(path, now));
        claim.close();
        // The info file is written before the move, so a moved entry always has its .trashinfo
        // beside it.
        switch (moveEntryNoReplace(path, files + PathSeparator + candidate)) {
        case MoveResult::Moved:
            break;
        // Another entry took this name in files/ after the check. The claim is dropped and the
        // next number is tried.
        case MoveResult::TargetExists:
            claim.remove();
            continue;
        case MoveResult::SourceKept:
        case MoveResult::Failed:
            // The claim is removed, so no .trashinfo is left pointing at an entry that never
            // arrived.
            claim.remove();
            return failure(FileProblem::MoveFailed, path);
        }
        deleteTree(thumbnailPath(path)); // made again should the picture come back
        // The node goes only after the move succeeded; on any failure the tree still shows the
        // entry.
        if (LibraryNode* entry = folder->childWithPath(path))
            folder->removeChild(entry->index());
        return keepOrderFile(folder, files + PathSeparator + candidate);
    }
    // Every numbered candidate up to MostNumberedNames was taken.
    return failure(FileProblem::NoFreeName, path);
}

// "cat.png" gives "cat"; a folder "my.dir" keeps its whole name.
QString editableName(const QString& path) {
    const QString name = nodeName(path);
    if (isDirectoryItself(path))
        return name;
    return name.left(name.size() - extractExtension(name).size());
}

// For "cat.png", "dog" and "dog.PNG" both give "dog.png": the typed extension is replaced by the
// file's own.
QString renamedFileName(const QString& path, const QString& newName) {
    if (isDirectoryItself(path))
        return newName;
    const QString extension = extractExtension(nodeName(path));
    // Typed with the extension it keeps anyway: not twice.
    if (newName.size() > extension.size() && newName.endsWith(extension, Qt::CaseInsensitive))
        return newName.left(newName.size() - extension.size()) + extension;
    return newName + extension;
}

// Empty, Forbidden and Hidden are judged on what was typed. The remaining problems are judged on
// the full file name, so for a file the kept extension counts toward the length.
NameProblem renameProblem(const QString& path, const QString& newName) {
    const NameProblem typed = entryNameProblem(newName);
    if (typed == NameProblem::Empty || typed == NameProblem::Forbidden ||
        typed == NameProblem::Hidden)
        return typed;
    return entryNameProblem(renamedFileName(path, newName));
}

FileOutcome renameEntry(LibraryNode* folder, const QString& path, const QString& newName) {
    // An unfit name is refused before anything on disk changes.
    if (renameProblem(path, newName) != NameProblem::None)
        return failure(FileProblem::WriteFailed, path, EINVAL);
    const QString target = folder->path() + PathSeparator + renamedFileName(path, newName);
    // Paths compare exactly, so "Cat" renamed to "cat" is still moved. An unchanged name moves
    // nothing and writes no Order.ini.
    if (target == path)
        return FileOutcome::at(path);
    switch (moveEntryNoReplace(path, target)) {
    case MoveResult::Moved:
        break;
    case MoveResult::TargetExists:
        return failure(FileProblem::NameTaken, target);
    case MoveResult::SourceKept:
    case MoveResult::Failed:
        return failure(FileProblem::MoveFailed, path, 0, target);
    }
    // The thumbnail follows only after the entry itself has moved.
    moveThumbnailAlong(path, target);
    // The node's path is changed in place, so it keeps its position among the children.
    if (LibraryNode* entry = folder->childWithPath(path))
        entry->setPath(target);
    return keepOrderFile(folder, target);
}
