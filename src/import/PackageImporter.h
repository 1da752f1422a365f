#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ImportProgressWindow;
class QTemporaryDir;
class QThread;
class QWidget;
class SevenZipExtraction;
struct ExtractResult;

// Brings a QQ emoticon package into the library: an installation package (.eip), whose
// pictures get their display names from the package's description, or an export file (.eif).
// The package is unpacked by 7z into a fresh hidden folder beside the destination and moved
// into the library with a move that never overwrites, so a package cannot replace a user's
// files; a taken destination name gets a free one. An import runs while the event loop goes
// on: 7z as a process of its own, the renaming and the move into the library on a thread of
// their own; a small window shows how far it has come.
class PackageImporter : public QObject {
    Q_OBJECT

public:
    PackageImporter(const QString& exeDir, const QString& dataDir);
    ~PackageImporter() override;

    enum class Outcome {
        Nothing,  // cancelled, or not a package: nothing to say
        Imported, // the library changed
        Failed,   // error() says why; what was unpacked stays in the library
    };

    using Finished = std::function<void(Outcome)>;
    // The command: asks for the package and the destination folder, then starts the import;
    // false when the user chose nothing (and `finished` is never called).
    bool chooseAndStart(QWidget* parent, Finished finished);
    // Starts importing `package` into a new folder named after it inside `folder`; `finished`
    // is called from the event loop once the import has ended, never from here.
    void start(const QString& package, const QString& folder, Finished finished);

    const QString& error() const { return error_; }
    // Where the last import put the package's folder; empty when it left none (also after a
    // failure: what was unpacked stays there).
    const QString& destination() const { return destination_; }

private:
    void extracted(const ExtractResult& result);
    // On the worker thread: the renaming and the move into the library.
    void settle();
    void settled();
    // Ends the import with `outcome`, from the event loop.
    void end(Outcome outcome);
    void fail(const QString& why);
    void tidyInstallationPackage(const QString& unpacked);

    QString exeDir_;
    QString dataDir_;
    QString error_;
    QString destination_;
    Finished finished_; // set while an import runs

    // The import under way.
    QString packageName_;
    QString folder_;
    bool installation_ = false;
    std::unique_ptr<QTemporaryDir> work_; // hidden beside the destination
    std::unique_ptr<ImportProgressWindow> busy_;
    std::unique_ptr<SevenZipExtraction> extraction_;
    QThread* worker_ = nullptr;
    Outcome settledOutcome_ = Outcome::Nothing; // written by the worker, read after it ended
};
