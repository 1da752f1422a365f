#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class LibraryNode;

// What was brought into a folder from another program (a file manager, a browser).
struct CopyInReport {
    QStringList added;   // the new entries' names in the folder, in the order dropped
    QStringList refused; // the names of what was left out: neither a picture nor a snippet
    std::optional<FileError> error; // the first failure; what was added before it stays
    bool stopped = false;           // stopped by its control; what was added before stays
};

// How a copy-in that runs off the GUI thread tells its progress and is stopped.
struct CopyInControl {
    // Called from the copying thread now and then with the bytes copied so far and the bytes
    // of every file to copy.
    std::function<void(qint64 copied, qint64 total)> progress;
    // Once set, the copy ends after the chunk being written; that file goes, the ones before
    // stay.
    const std::atomic<bool>* stop = nullptr;
};

// Copies the files and folders at `sources` into the folder of `folder` (whose children are
// loaded): pictures (by their content: a ".jpg" that is a PNG comes in as ".png"), ".txt"
// snippets, and folders with the pictures, snippets and folders inside them. Anything else is
// refused, as are links, and a folder dropped into itself. Nothing is overwritten: a taken
// name becomes "name (2)". The sources are only read. The folder's Order.ini lists the new
// entries in front of the child `before` (null: at the end).
CopyInReport copyIntoFolder(const QStringList& sources, LibraryNode* folder, LibraryNode* before);

// The files' part of copyIntoFolder, on paths alone, safe off the GUI thread: copies `sources`
// into the folder at `target`, each file a chunk at a time, and leaves Order.ini to
// listCopiedEntries.
CopyInReport copyFilesInto(const QStringList& sources, const QString& target,
                           const CopyInControl& control = {});
// Lists `report.added` in the Order.ini of the folder at `folderPath`, read as it is now, in
// front of its entry named `beforeName` (empty, or gone meanwhile: at the end). A failure to
// write goes into `report.error` when it holds none.
void listCopiedEntries(const QString& folderPath, const QString& beforeName, CopyInReport& report);

// Saves the bytes of a picture (dropped from a web page) as a new file in the folder, named
// `name` with the extension its content calls for; refused when the bytes are no picture.
CopyInReport addPictureFile(const QByteArray& bytes, const QString& name, LibraryNode* folder,
                            LibraryNode* before);
// addPictureFile's writing alone, on paths: leaves Order.ini to listCopiedEntries.
CopyInReport writePictureFile(const QByteArray& bytes, const QString& name,
                              const QString& folderPath);

// Saves `text` as a new snippet in the folder, UTF-8, named from its first characters
// (snippetName), at the end of its Order.ini.
CopyInReport addSnippetFile(const QString& text, LibraryNode* folder);

// A snippet's name made from the first characters of `text`: up to 16, on one line, without
// characters a file name cannot hold; "文本" when none are left.
QString snippetName(const QString& text);

// A file name for a picture dropped from `url` (its last path part, when that makes a usable
// name), else "图片 YYYY-MM-DD HHMMSS" at `now`; without extension when it had none.
QString droppedPictureName(const QString& url, const QDateTime& now);
