/*
 * Keeps the latest paths, each once and at most Capacity of them, and writes the list back after
 * each change. load() reads a header line and then one UTF-8 path per line. add, clear, pathMoved
 * and dropMissing change the list and then call save(), which writes the header and the paths
 * through replaceFileContents.
 */
#include "library/RecentList.h"

#include "library/EntryDrop.h"
#include "platform/FileSystem.h"
#include "platform/Logging.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {
// The first line a file must have to be read as this list; save() writes it first.
const QByteArray kHeader = "jolvex-recent 1";
}

RecentList::RecentList(const QString& file) : file_(file) {}

void RecentList::load() {
    paths_.clear();
    if (!isPlainFile(file_))
        return;
    QByteArray bytes;
    try {
        bytes = readWholeFile(file_);
    } catch (const FileError& error) {
        qCWarning(lcFiles) << "the recent list was not read:" << error.what();
        return;
    }
    // Splits at LF only; the piece after the final newline is empty, and an empty path is not
    // absolute, so it is dropped below.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != kHeader) {
        qCWarning(lcFiles) << "not a recent list, ignored:" << file_;
        return;
    }
    // Reading stops at Capacity entries; relative and duplicate paths are skipped. A fresh
    // stateless decoder for each line keeps one bad line's error from marking the next.
    for (qsizetype i = 1; i < lines.size() && paths_.size() < Capacity; ++i) {
        // A damaged line costs that entry only.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = utf8.decode(lines[i]);
        if (utf8.hasError()) {
            qCWarning(lcFiles) << "a line of the recent list is not UTF-8, skipped:" << file_;
            continue;
        }
        if (QFileInfo(path).isAbsolute() && !paths_.contains(path))
            paths_ << path;
    }
}

void RecentList::add(const QString& path) {
    if (path.contains(u'\n'))
        return; // one path a line: such a name cannot be kept
    paths_.removeAll(path);
    paths_.prepend(path);
    // The oldest entries sit at the end, so trimming from the back drops them first.
    while (paths_.size() > Capacity)
        paths_.removeLast();
    save();
}

void RecentList::clear() {
    paths_.clear();
    save();
}

void RecentList::pathMoved(const QString& from, const QString& to) {
    bool changed = false;
    for (QString& path : paths_)
        if (isSameOrInside(path, from)) {
            // Replaces the `from` prefix: with from /lib/A and to /lib/B, /lib/A/x.png becomes
            // /lib/B/x.png.
            path = to + path.mid(from.size());
            changed = true;
        }
    if (changed) {
        // Two entries can end up with the same path after the move; removeDuplicates keeps the
        // first one, which is the newer.
        paths_.removeDuplicates();
        save();
    }
}

QStringList RecentList::dropMissing() {
    const qsizetype before = paths_.size();
    // isPlainFile uses lstat, so a path that is now a link or a folder counts as gone too.
    paths_.removeIf([](const QString& path) { return !isPlainFile(path); });
    if (paths_.size() != before)
        save();
    return paths_;
}

void RecentList::save() const {
    if (file_.isEmpty())
        return; // kept for this run only
    QByteArray bytes = kHeader + '\n';
    for (const QString& path : paths_)
        bytes += path.toUtf8() + '\n';
    // The file's folder is created first; its result is not checked, and replaceFileContents
    // throws if the folder still cannot be written.
    forceDirectories(QFileInfo(file_).absolutePath());
    replaceFileContents(file_, bytes);
}
