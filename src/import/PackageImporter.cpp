/*
 * Imports a face package (.eip installation or .eif export) into a library folder in stages.
 * chooseAndStart asks for the package and the destination. start unpacks it with 7z into a hidden
 * temporary folder inside the destination while a progress window blocks input. extracted hands
 * the rest to a worker thread, and settled joins that thread and calls end. On the worker, settle
 * tidies an installation package and moves the unpacked folder into the destination under the
 * package's name. end drops the window, the temporary folder and the extraction, then calls the
 * Finished callback at most once.
 */
#include "import/PackageImporter.h"

#include "base/FileRoutines.h"
#include "base/NameCompare.h"
#include "base/TextCodec.h"
#include "import/FaceNames.h"
#include "import/FolderChooser.h"
#include "import/SevenZip.h"
#include "library/EntryName.h"
#include "platform/FileSystem.h"
#include "ui/ErrorText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>

namespace {
// The entries of `folder` named `name` in any letter case ("Config", "config").
QStringList entriesNamed(const QString& folder, const QString& name) {
    // sameText matches without regard to case, so a package may hold both "Config" and "config",
    // and both are returned.
    QStringList found;
    for (const DirEntry& entry : listFolder(folder))
        if (sameText(entry.name, name))
            found << folder + PathSeparator + entry.name;
    return found;
}

} // namespace

// A small window naming the package, with how far 7z has come and a busy pointer while it
// works; the other windows take no input meanwhile.
class ImportProgressWindow {
public:
    // Construction shows the window and sets the wait cursor; destruction undoes both, so
    // resetting busy_ ends them together.
    explicit ImportProgressWindow(const QString& package) {
        progress_.setWindowTitle(PackageImporter::tr("导入QQ表情文件"));
        progress_.setLabelText(PackageImporter::tr("正在导入 \"%1\"……").arg(package));
        progress_.setCancelButton(nullptr);
        progress_.setRange(0, 0); // busy until 7z says how far it is
        progress_.setMinimumDuration(0);
        progress_.setWindowModality(Qt::ApplicationModal);
        progress_.setWindowFlag(Qt::WindowStaysOnTopHint);
        progress_.show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~ImportProgressWindow() {
        QApplication::restoreOverrideCursor();
        progress_.hide();
    }
    void show(int percent) {
        // The first percent turns the busy bar into a 0 to 100 one.
        progress_.setRange(0, 100);
        progress_.setValue(percent);
    }

private:
    QProgressDialog progress_;
};

PackageImporter::PackageImporter(const QString& exeDir, const QString& dataDir)
    : exeDir_(exeDir), dataDir_(dataDir) {}

PackageImporter::~PackageImporter() {
    // A move into the library under way finishes: it leaves nothing half done.
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

// Also runs on the worker thread, from settle; settled reads the result only after joining that
// thread.
void PackageImporter::fail(const QString& why) {
    error_ = why;
    settledOutcome_ = Outcome::Failed;
}

bool PackageImporter::chooseAndStart(QWidget* parent, Finished finished) {
    QString selectedFilter;
    const QString package = QFileDialog::getOpenFileName(
        parent, QString(), QString(),
        tr("所有格式 (*.eip *.eif);;表情安装包 (*.eip);;表情导出文件 (*.eif)"), &selectedFilter);
    if (package.isEmpty())
        return false;
    FolderChooser chooser(dataDir_, tr("请选择QQ表情图片导入的位置："), parent);
    chooser.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Cancelling either dialog returns false and starts nothing.
    if (chooser.exec() != QDialog::Accepted || chooser.chosenFolder().isEmpty())
        return false;
    start(package, chooser.chosenFolder(), std::move(finished));
    return true;
}

void PackageImporter::start(const QString& package, const QString& folder, Finished finished) {
    finished_ = std::move(finished);
    // State from an earlier import is cleared before any early end.
    error_.clear();
    destination_.clear();
    settledOutcome_ = Outcome::Nothing;
    packageName_ = nodeName(package);
    folder_ = folder;
    const QString extension = extractExtension(packageName_);
    installation_ = sameText(extension, QStringLiteral(".eip"));
    // end is queued, so `finished` never runs before start has returned, even on the early exits.
    const auto endSoon = [this](Outcome outcome) {
        QMetaObject::invokeMethod(
            this, [this, outcome] { end(outcome); }, Qt::QueuedConnection);
    };
    // Any other extension ends with Nothing and no error text; the test ignores case, so ".EIP"
    // counts as an installation package.
    if (!installation_ && !sameText(extension, QStringLiteral(".eif"))) {
        endSoon(Outcome::Nothing);
        return;
    }
    const QString sevenZip = findSevenZip(exeDir_);
    if (sevenZip.isEmpty()) {
        fail(tr("找不到 7z 程序：请安装 p7zip-full 软件包，"
                "或把 7z 放在 Jolvex 所在的文件夹里。"));
        endSoon(Outcome::Failed);
        return;
    }
    // Unpacked beside the destination, in a hidden folder that the library does not show.
    work_ = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.jolvex-import-XXXXXX"));
    if (!work_->isValid()) {
        fail(tr("无法在 \"%1\" 中建立文件夹。").arg(QDir::cleanPath(folder)));
        endSoon(Outcome::Failed);
        return;
    }
    // Passed to the extraction as exclusions; the set depends on whether the package is an
    // installation or an export.
    const QStringList exclusions =
        installation_ ? QStringList{QStringLiteral("*Fixed")}
                      : QStringList{QStringLiteral("*fix.bmp"), QStringLiteral("*.dat")};
    busy_ = std::make_unique<ImportProgressWindow>(packageName_);
    extraction_ = std::make_unique<SevenZipExtraction>(
        [this](int percent) { busy_->show(percent); },
        [this](const ExtractResult& result) { extracted(result); });
    extraction_->start(sevenZip, package, work_->filePath(QStringLiteral("unpacked")), exclusions);
}

void PackageImporter::extracted(const ExtractResult& result) {
    if (!result.ok) {
        fail(result.error);
        end(Outcome::Failed);
        return;
    }
    // Renaming a thousand pictures and moving them takes a while: not on the GUI thread.
    worker_ = QThread::create([this] { settle(); });
    connect(worker_, &QThread::finished, this, &PackageImporter::settled);
    worker_->start();
}

void PackageImporter::settle() {
    const QString unpacked = work_->filePath(QStringLiteral("unpacked"));
    QString why;
    if (installation_) {
        try {
            // A DescriptionError gets its own message; for any other exception the text comes from
            // errorText.
            tidyInstallationPackage(unpacked);
        } catch (const DescriptionError&) {
            why = tr("Face.Xml 不完整。");
        } catch (const std::exception& error) {
            why = errorText(error);
        }
    }
    // What was unpacked goes into the library also when tidying it failed: nothing is lost.
    const QString stem =
        fitEntryName(packageName_.left(packageName_.lastIndexOf(u'.')), true, tr("表情包"));
    if (!pathExists(unpacked))
        forceDirectories(unpacked); // an empty package still makes its folder
    // The target name is the package's name without its extension, fitted for the library, or the
    // default name. A taken name gets "name (2)" and so on.
    const FileOutcome moved = moveNoReplace(unpacked, folder_ + PathSeparator + stem);
    if (!moved.done()) {
        fail(errorText(*moved.error));
        return;
    }
    // Set before the tidy error is reported, so a failed tidy still records where the files went.
    destination_ = moved.path;
    if (!why.isEmpty()) {
        fail(why);
        return;
    }
    settledOutcome_ = Outcome::Imported;
}

void PackageImporter::settled() {
    // wait() makes sure the thread has fully ended before it is deleted.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    end(settledOutcome_);
}

void PackageImporter::end(Outcome outcome) {
    // Resetting busy_ restores the cursor and hides the window. Resetting work_ removes the
    // temporary folder, which the move has emptied when settle got that far.
    busy_.reset();
    work_.reset();
    // Called back by the extraction: it goes once this call has returned.
    if (extraction_)
        extraction_.release()->deleteLater();
    // Moved out and cleared first, so the callback runs at most once and may start another import.
    const Finished finished = std::move(finished_);
    finished_ = nullptr;
    if (finished)
        finished(outcome);
}

void PackageImporter::tidyInstallationPackage(const QString& unpacked) {
    const QStringList filesFolders = entriesNamed(unpacked, QStringLiteral("Files"));
    const QStringList configFolders = entriesNamed(unpacked, QStringLiteral("config"));
    QStringList files;
    for (const QString& folder : filesFolders)
        listFilesRecursive(folder, files);
    QString description;
    for (const QString& config : configFolders)
        for (const QString& candidate : entriesNamed(config, QStringLiteral("Face.Xml")))
            description = candidate;
    if (description.isEmpty())
        throw std::runtime_error(tr("包中没有 config/Face.Xml。").toStdString());
    QStringList lines = readTextLines(description);
    renameFromDescription(files, lines, [](const QString& file, const QString& newName) {
        // A clash, a name the library cannot show or any failure leaves the file its index
        // name.
        const QString fitted = fitEntryName(newName, false, QString());
        const QString folder = file.left(file.lastIndexOf(PathSeparator) + 1);
        if (!fitted.isEmpty())
            moveEntryNoReplace(file, folder + fitted);
    });
    for (const QString& folder : filesFolders) {
        // Sub-folders of Files are lifted to the top of the unpacked folder. The Files folder is
        // then deleted, together with any files still directly in it.
        const FileOutcome moved = moveSubFolders(folder, unpacked);
        if (!moved.done())
            throw *moved.error;
        deleteDirectory(folder);
    }
    for (const QString& config : configFolders)
        deleteDirectory(config);
}
