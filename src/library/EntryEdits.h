#pragma once

#include "library/EntryName.h"
#include "platform/FileError.h"

#include <QDateTime>
#include <QString>

class LibraryNode;

// Changes to one entry of a folder, made from the popups' own menu. None replaces anything,
// each keeps the folder's Order.ini (when it has one) in step, and each says why it failed.

// Moves the file or folder at `path` into the freedesktop Trash at `trashFolder` (the user's:
// $XDG_DATA_HOME/Trash): into files/ under a free name, with info/<that name>.trashinfo
// holding its former path and `now`, so that a file manager can put it back. The entry's line
// leaves the Order.ini of `folder`. Done: where it lies in the Trash (with an error when the
// Order.ini could not follow).
FileOutcome moveToTrash(LibraryNode* folder, const QString& path, const QString& trashFolder,
                        const QDateTime& now);

// The .trashinfo text for a file that was at `path` (an absolute path), deleted at `now`.
QByteArray trashInfo(const QString& path, const QDateTime& now);

// Renames the entry at `path` to `newName` (a name without renameProblem; a file keeps its
// extension). Not done, and nothing changed, when the name is unfit or taken (NameTaken), or
// the rename fails. Its Order.ini line follows. Done: the new path (with an error when the
// Order.ini could not follow).
FileOutcome renameEntry(LibraryNode* folder, const QString& path, const QString& newName);

// The part of the entry at `path` that a rename edits: a folder's whole name, a file's name
// without its extension.
QString editableName(const QString& path);

// The name a rename of the entry at `path` to `newName` gives its file: a file keeps its
// extension, also when `newName` ends with it already.
QString renamedFileName(const QString& path, const QString& newName);

// Why `newName` cannot be given to the entry at `path`; None when it can.
NameProblem renameProblem(const QString& path, const QString& newName);
