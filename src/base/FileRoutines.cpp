/*
 * Blocking file routines over the platform file-system layer: name-ordered folder listings, a
 * depth-first file list, moves that never overwrite, new files and folders under free names,
 * merging folder copies, and text loading with CR LF breaks. moveNoReplace is the hub:
 * moveIntoFolder, moveSubFolders, writeNewFile and copyToNewFile all end in it, and numberedName
 * gives it, and makeNewFolder, the names to try. writeNewFile and copyToNewFile first fill a
 * hidden file beside the target, then move it in, and remove it on failure. Failures come back as
 * a FileOutcome whose FileError names the path the caller gave; copyFolderContents throws
 * FileError instead.
 */
#include "base/FileRoutines.h"

#include "base/NameCompare.h"
#include "base/TextCodec.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

namespace {
// listFolder reports "." and ".."; every walker here skips them, so recursion never re-enters a
// folder or climbs to its parent.
bool isDotEntry(const QString& name) {
    return name == u"." || name == u"..";
}
} // namespace

QList<DirEntry> listFolder(const QString& folder) {
    QList<DirEntry> entries = enumerateDirectory(folder);
    std::stable_sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        return compareNames(a.name, b.name) < 0;
    });
    return entries;
}

void listFilesRecursive(const QString& folder, QStringList& list) {
    for (const DirEntry& entry : listFolder(folder)) {
        // Only plain folders are entered, and a folder itself never goes into the list; everything
        // else, links among them, is appended as a file path.
        if (isPlainFolder(entry)) {
            if (!isDotEntry(entry.name))
                listFilesRecursive(folder + PathSeparator + entry.name, list);
            continue;
        }
        list.append(folder + PathSeparator + entry.name);
    }
}

FileOutcome moveSubFolders(const QString& source, const QString& destination) {
    for (const DirEntry& entry : listFolder(source)) {
        if (!isPlainFolder(entry) || isDotEntry(entry.name))
            continue;
        // Each sub-folder goes through moveIntoFolder, so a taken name gets a numbered one. Moves
        // done before a failure stay done, and the failing outcome is returned.
        FileOutcome moved = moveIntoFolder(source + PathSeparator + entry.name, destination);
        if (!moved.done())
            return moved;
    }
    return FileOutcome::at(destination);
}

// Example: wanted "/a/b/pic.gif", n = 3. slash is the last '/', name is "pic.gif" and dot is 3, so
// the result is "/a/b/pic (3).gif". With no separator, slash is -1, left(0) is empty and mid(0) is
// the whole name.
QString numberedName(const QString& wanted, int n, bool isFolder) {
    if (n == 1)
        return wanted;
    const qsizetype slash = wanted.lastIndexOf(PathSeparator);
    const QString name = wanted.mid(slash + 1);
    const qsizetype dot = isFolder ? -1 : name.lastIndexOf(u'.');
    // dot > 0 keeps a leading dot in the stem: ".notes" becomes ".notes (2)", not " (2).notes".
    // For a folder, dot is -1, so "a.b" becomes "a.b (2)".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // One arg() call: chained ones would take a "%2" in the name itself for a placeholder.
    return wanted.left(slash + 1) +
           QStringLiteral("%1 (%2)%3").arg(stem, QString::number(n), extension);
}

bool deleteDirectory(const QString& path) {
    return deleteTree(path);
}

FileOutcome moveNoReplace(const QString& from, const QString& target) {
    const QString shownFrom = QDir::cleanPath(from);
    auto fail = [&shownFrom](FileProblem problem, const QString& otherPath = QString()) {
        return FileOutcome::failed(FileError(problem, shownFrom, 0, otherPath));
    };
    if (!pathExists(from))
        return fail(FileProblem::NotFound);
    if (target == from)
        return FileOutcome::at(from);
    const bool isFolder = isDirectoryItself(from);
    // Names are tried in turn; one taken between the look and the move is met by the next.
    for (int n = 1; n <= MostNumberedNames; ++n) {
        const QString candidate = numberedName(target, n, isFolder);
        // A taken candidate is passed over without trying the move; after MostNumberedNames
        // (10000) candidates the loop gives NoFreeName.
        if (pathExists(candidate))
            continue;
        switch (moveEntryNoReplace(from, candidate)) {
        case MoveResult::Moved:
            return FileOutcome::at(candidate);
        case MoveResult::TargetExists:
            continue;
        case MoveResult::SourceKept:
            // The source could not be removed after a whole copy: the error names both the source
            // and the path of the copy.
            return fail(FileProblem::MovedCopyKept, QDir::cleanPath(candidate));
        case MoveResult::Failed:
            return fail(FileProblem::MoveFailed);
        }
    }
    return fail(FileProblem::NoFreeName);
}

FileOutcome writeNewFile(const QString& target, const QByteArray& bytes) {
    const QString folder = folderOf(target);
    // Said of the file asked for, not of the one written aside.
    auto fail = [&](const FileError& failure) {
        return FileOutcome::failed(
            FileError(failure.problem(), QDir::cleanPath(target), failure.errorNumber()));
    };
    // The aside name starts with a dot and ends in a random 64-bit number in hex. It sits in the
    // target's own folder, so the final move stays inside that folder.
    const QString aside = folder + QStringLiteral("/.jolvex-incoming-") +
                          QString::number(QRandomGenerator::global()->generate64(), 16);
    try {
        replaceFileContents(aside, bytes); // honours a read-only folder, as every write does
    } catch (const FileError& failure) {
        return fail(failure);
    }
    const FileOutcome moved = moveNoReplace(aside, target);
    if (moved.done())
        return moved;
    // The aside file is removed on any failed move. Every problem but NoFreeName is reported as
    // WriteFailed, with the errno the move gave.
    QFile::remove(aside);
    const bool noName = moved.error && moved.error->problem() == FileProblem::NoFreeName;
    return fail(FileError(noName ? FileProblem::NoFreeName : FileProblem::WriteFailed, target,
                          moved.error ? moved.error->errorNumber() : 0));
}

FileOutcome copyToNewFile(const QString& source, const QString& target,
                          const CopyProgress& progress) {
    // 1 << 20 = 1,048,576 bytes: a 3 MiB file takes three full reads and a fourth that returns 0.
    constexpr qint64 kChunkBytes = 1 << 20;
    const QString folder = folderOf(target);
    auto fail = [](FileProblem problem, const QString& path, int number) {
        return FileOutcome::failed(FileError(problem, QDir::cleanPath(path), number));
    };
    if (!QFileInfo(folder).isDir()) // gone meanwhile (renamed, moved, removed)
        return fail(FileProblem::NotFound, folder, 0);
    if (!QFileInfo(folder).permission(QFile::WriteOwner)) // read-only, also for root
        return fail(FileProblem::ReadOnlyFolder, target, 0);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(FileProblem::ReadFailed, source, errno);
    if (in.isSequential()) // a pipe or a device would never end
        return fail(FileProblem::NotPlainFile, source, 0);
    QFile out(folder + QStringLiteral("/.jolvex-incoming-") +
              QString::number(QRandomGenerator::global()->generate64(), 16));
    // NewOnly refuses an existing file, so a clash with another aside name fails as WriteFailed
    // and never overwrites it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(FileProblem::WriteFailed, target, errno);
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    qint64 written = 0;
    std::optional<FileOutcome> ended; // set when the copy ends before the file does
    for (;;) {
        // read() gives -1 on error, 0 at the end of the file, and otherwise the bytes read. The
        // output is flushed only at the end, and a short write counts as a failure.
        const qint64 got = in.read(chunk.data(), kChunkBytes);
        if (got < 0) {
            ended = fail(FileProblem::ReadFailed, source, errno);
            break;
        }
        if (got == 0) {
            if (!out.flush())
                ended = fail(FileProblem::WriteFailed, target, errno);
            break;
        }
        if (out.write(chunk.constData(), got) != got) {
            ended = fail(FileProblem::WriteFailed, target, errno);
            break;
        }
        written += got;
        // An empty progress function is skipped. The count passed is the total written so far, not
        // the size of the chunk.
        if (progress && !progress(written)) {
            ended = FileOutcome::stopped();
            break;
        }
    }
    // The file is closed before it is removed or moved; any early end removes the partial aside
    // file.
    out.close();
    if (ended) {
        out.remove();
        return *ended;
    }
    const FileOutcome moved = moveNoReplace(out.fileName(), target);
    if (moved.done())
        return moved;
    out.remove();
    const bool noName = moved.error && moved.error->problem() == FileProblem::NoFreeName;
    return fail(noName ? FileProblem::NoFreeName : FileProblem::WriteFailed, target,
                moved.error ? moved.error->errorNumber() : 0);
}

FileOutcome makeNewFolder(const QString& target) {
    const QString folder = folderOf(target);
    if (!QFileInfo(folder).permission(QFile::WriteOwner)) // read-only, also for root
        return FileOutcome::failed(FileError(FileProblem::ReadOnlyFolder, QDir::cleanPath(target)));
    for (int n = 1; n <= MostNumberedNames; ++n) {
        const QString candidate = numberedName(target, n, true);
        if (pathExists(candidate))
            continue;
        if (QDir().mkdir(candidate))
            return FileOutcome::at(candidate);
        if (!pathExists(candidate)) // not taken meanwhile: the folder does not allow it
            return FileOutcome::failed(
                FileError(FileProblem::WriteFailed, QDir::cleanPath(candidate), errno));
    }
    return FileOutcome::failed(FileError(FileProblem::NoFreeName, QDir::cleanPath(target)));
}

bool isEmptyFolder(const QString& folder) {
    const QList<DirEntry> entries = listFolder(folder);
    // all_of over an empty list is true. So a missing or unreadable folder, for which listFolder
    // gives no entries, counts as empty, as does one that holds only the dot entries.
    return std::all_of(entries.begin(), entries.end(),
                       [](const DirEntry& entry) { return isDotEntry(entry.name); });
}

void copyFolderContents(const QString& from, const QString& to) {
    // Any failure to make `to` is reported with EACCES, whatever its cause.
    if (!forceDirectories(to))
        throw FileError(FileProblem::WriteFailed, QDir::cleanPath(to), EACCES);
    for (const DirEntry& entry : listFolder(from)) {
        if (isDotEntry(entry.name) || entry.link)
            continue;
        const QString source = from + PathSeparator + entry.name;
        const QString target = to + PathSeparator + entry.name;
        // Folders merge into an existing one of the same name. Files are read whole into memory
        // and written only under a free name. Other entry types are skipped.
        if (entry.type == EntryType::Folder)
            copyFolderContents(source, target);
        else if (entry.type == EntryType::File && !pathExists(target))
            replaceFileContents(target, readWholeFile(source));
    }
}

FileOutcome moveIntoFolder(const QString& from, const QString& folder) {
    return moveNoReplace(from, folder + PathSeparator + nodeName(from));
}

QString loadTextFile(const QString& path) {
    if (!fileExists(path))
        return {};
    // Decoding by the byte-order mark comes first, so the NUL search works on characters, not
    // bytes.
    QString text = decodeTextByBom(readWholeFile(path));
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Every kind of break ends as one CR LF: "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd", with a
        // CR LF pair consumed as one break.
        if (c == u'\r') {
            result += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}
