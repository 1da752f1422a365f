#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;

// The 7-Zip command-line program that unpacks packages.

// The program: 7z in the program's folder first, then 7z or 7zz on the PATH;
// empty when there is none. 7za is not looked for: it cannot read compound files.
QString findSevenZip(const QString& exeDir);

struct ExtractResult {
    bool ok = false;
    QString error; // for the user, when not ok
};

// The user's words for a failed run of 7z from what it printed: a package it cannot open or
// that is cut short is called damaged, with 7z's own reason line (never its byte counters).
QString describeSevenZipFailure(const QByteArray& output, int exitCode, const QString& packageName);

// Unpacks `package` into `outputFolder` (made when missing), leaving out entries whose names
// match one of `exclusions` (wildcards, in every folder, letter case ignored). The package's
// name reaches 7z as a plain argument, never through a shell; 7z reads no input. 7z runs on
// its own while the event loop goes on: `progressed` gets the percentage 7z reports as it
// goes (0 to 100, never going back), `finished` the result once 7z has ended (or could not
// start), each from the event loop, never from start().
class SevenZipExtraction : public QObject {
    Q_OBJECT

public:
    SevenZipExtraction(std::function<void(int percent)> progressed,
                       std::function<void(const ExtractResult&)> finished);
    ~SevenZipExtraction() override;

    void start(const QString& sevenZip, const QString& package, const QString& outputFolder,
               const QStringList& exclusions);

private:
    void readProgress();
    void end();
    void finish(const ExtractResult& result);

    std::function<void(int)> progressed_;
    std::function<void(const ExtractResult&)> finished_;
    QProcess process_;
    std::unique_ptr<QTemporaryDir> plainCopy_; // the package under a name 7z takes as it is
    QString sevenZip_;
    QString packageName_;
    QByteArray output_;   // the end of 7z's messages, where a failure's reason is
    QByteArray progress_; // the end of its progress output
    int told_ = -1;
    bool done_ = false;
};
