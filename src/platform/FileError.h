#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// What went wrong with a file or folder.
enum class FileProblem {
    WriteOntoFolder, // a file was to be written where a folder is
    ReadOnlyFile,
    ReadOnlyFolder,
    WriteFailed, // errorNumber says why
    ReadFailed,  // errorNumber says why
    NotPlainFile,
    NotFound,
    MovedCopyKept, // copied to otherPath, but the original could not be removed
    MoveFailed,
    NoFreeName, // every candidate name beside the target was taken
    NameTaken,  // a rename's target name (path) is another entry's
};

// A file operation that failed, as a value: the problem, the path (and a second one where the
// problem names two) and the system's error number. The sentence the user reads is made by
// the interface from these; what() is a plain English line for the logs.
class FileError : public std::runtime_error {
public:
    FileError(FileProblem problem, const QString& path, int errorNumber = 0,
              const QString& otherPath = QString());

    FileProblem problem() const { return problem_; }
    const QString& path() const { return path_; }
    const QString& otherPath() const { return otherPath_; }
    int errorNumber() const { return errorNumber_; }

private:
    FileProblem problem_;
    QString path_;
    QString otherPath_;
    int errorNumber_;
};

// What an operation on files came to, as a value: the path it produced (where the file or
// folder is now) once its main step was done, and the FileError that stopped it, or that a
// step after the main one met (a renamed entry whose Order.ini line could not follow). Neither
// a path nor an error: stopped on request.
struct FileOutcome {
    QString path;
    std::optional<FileError> error;

    bool done() const { return !path.isEmpty(); }
    static FileOutcome at(QString path) { return {std::move(path), std::nullopt}; }
    static FileOutcome failed(FileError error) { return {QString(), std::move(error)}; }
    static FileOutcome stopped() { return {}; }
};
