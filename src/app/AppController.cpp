#include "app/AppController.h"

#include "app/LibraryController.h"
#include "app/SearchShortcut.h"
#include "app/SystemCommands.h"
#include "app/TrayIcon.h"
#include "bar/FloatingBar.h"
#include "base/FileRoutines.h"
#include "base/OptionsFile.h"
#include "library/Library.h"
#include "online/UsageReporter.h"
#include "platform/FileSystem.h"
#include "platform/Logging.h"
#include "platform/SettingsStore.h"
#include "platform/windowing/Platform.h"
#include "popup/DragSession.h"
#include "popup/EntryMenu.h"
#include "popup/FolderPopup.h"
#include "popup/PopupContext.h"
#include "popup/PreviewWindow.h"
#include "popup/SearchPopup.h"
#include "search/SearchIndex.h"
#include "thumbnails/ThumbnailCache.h"
#include "thumbnails/ThumbnailLoader.h"
#include "ui/BarNotice.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QRandomGenerator>
#include <QUrl>

namespace {
const char* const kHomePage = "https://www.jolvex.cn/";
} // namespace

AppController::AppController(const AppPaths& paths) : paths_(paths) {
    seedEmptyLibrary();
    if (!forceDirectories(paths_.dataDir)) // the program runs on with an empty library
        qCWarning(lcFiles) << "the library folder could not be made:" << paths_.dataDir;
    BarPlacement placement;
    loadBarPlacement(paths_.optionsFile, placement);

    // Made in this order; each one may rely on the ones before.
    platform_ = createNativePlatform();
    thumbnailCache_ = std::make_unique<ThumbnailCache>(ThumbnailCache::DefaultMemoryLimit,
                                                       paths_.thumbnailCacheFolder);
    thumbnails_ = std::make_unique<ThumbnailLoader>(*thumbnailCache_);
    library_ = std::make_unique<Library>(paths_.dataDir, paths_.recentFile);
    drag_ = std::make_unique<DragSession>();
    preview_ = std::make_unique<PreviewWindow>(platform_->windows());
    popupContext_ = std::unique_ptr<PopupContext>(
        new PopupContext{*platform_, *library_, *thumbnails_, *preview_, *drag_, drawWindowTag()});
    popup_ = std::make_unique<FolderPopup>(*popupContext_);
    bar_ = std::make_unique<FloatingBar>(platform_->windows(), *library_, *popup_, *preview_,
                                         popupContext_->windowTag, placement);
    searchShortcut_ = std::make_unique<SearchShortcut>(platform_->shortcut(), paths_.optionsFile,
                                                       [this] { openSearch(); });
    commands_ = std::make_unique<SystemCommands>(paths_, *library_, *bar_, *searchShortcut_);
    barNotice_ = std::make_unique<BarNotice>(platform_->windows());
    entryMenu_ = std::make_unique<EntryMenu>(*popupContext_, *popup_);
    libraryController_ =
        std::make_unique<LibraryController>(*platform_, *library_, *popup_, *entryMenu_,
                                            *thumbnails_, *barNotice_, *bar_, paths_.trashFolder);
    searchIndex_ = std::make_unique<SearchIndex>(paths_.dataDir);
    search_ = std::make_unique<SearchPopup>(*popupContext_, *searchIndex_);
    // The index follows the library: a folder changed on disk or by this program is listed
    // again; a new top-level folder or a rescan of them, the whole library.
    connect(library_.get(), &Library::folderChanged, searchIndex_.get(),
            &SearchIndex::folderChanged);
    connect(library_.get(), &Library::folderWritten, searchIndex_.get(),
            &SearchIndex::folderChanged);
    connect(library_.get(), &Library::topFoldersReloaded, searchIndex_.get(), &SearchIndex::build);
    connect(search_.get(), &SearchPopup::chosen, libraryController_.get(),
            &LibraryController::activate);
    // The search and the popups are never open together.
    connect(search_.get(), &SearchPopup::shown, this, [this] {
        preview_->hide();
        popup_->hide();
    });
    connect(popup_.get(), &FolderPopup::shown, search_.get(), &SearchPopup::dismiss);

    // The rest of the start runs once the event loop does, right away: a wait here is a wait
    // for the bar.
    startTimer_.setSingleShot(true);
    startTimer_.setInterval(0);
    connect(&startTimer_, &QTimer::timeout, this, &AppController::startUp);
    startTimer_.start();
}

AppController::~AppController() {
    // A thumbnail being made finishes while the windows and the application still exist.
    thumbnails_->cancelPending();
    thumbnails_->waitForIdle();
}

void AppController::seedEmptyLibrary() {
    // A library with anything in it is the user's own: never touched.
    if (paths_.starterFolder.isEmpty() || !directoryExists(paths_.starterFolder) ||
        !isEmptyFolder(paths_.dataDir))
        return;
    try {
        copyFolderContents(paths_.starterFolder, paths_.dataDir);
    } catch (const FileError& error) {
        qCWarning(lcFiles) << "the starter library was not copied:" << error.what();
    }
}

std::uint32_t AppController::drawWindowTag() {
    return QRandomGenerator::global()->bounded(0x0FFFFFFFu) + 0x40000000u;
}

void AppController::startUp() {
    // A root order file that cannot be read or written back is reported; the start goes on
    // with the folders found, so that the bar and the Exit command stay reachable.
    runReportingErrors([this] { library_->reloadTopFolders(); }); // the bar and the index follow
    bar_->show();
    started_ = true;
    searchShortcut_->bindSaved();
    if (searchAsked_)
        openSearch();
    // What the bar does not need to show comes after it. The icon of the dialogs and the tray
    // loads Qt's picture plugins.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/jolvex.png")));
    tray_ = std::make_unique<TrayIcon>(*platform_, commands_->actions(), *bar_);
    thumbnails_->tidyScaledFiles();
    askUpdateQuestion();
    // Reports installation and use, and looks for a newer version for the next start.
    reporter_ = std::make_unique<UsageReporter>(UsageReporter::configuredServer());
    reporter_->start();
}

void AppController::carryOut(BarCommand command) {
    switch (command) {
    case BarCommand::Show:
        commands_->bringBarBack();
        break;
    case BarCommand::Hide:
        commands_->hideBar();
        break;
    case BarCommand::Toggle:
        if (bar_->isVisible())
            commands_->hideBar();
        else
            commands_->bringBarBack();
        break;
    case BarCommand::Quit:
        runReportingErrors([this] { commands_->exitProgram(); });
        break;
    case BarCommand::Search:
        openSearch();
        break;
    }
}

void AppController::openSearch() {
    if (!started_) {
        searchAsked_ = true;
        return;
    }
    // A message box or dialog is open: the search would open under it, beside its question.
    if (modalWindowsOpen())
        return;
    const QPoint at = bar_->isVisible() ? bar_->frameGeometry().bottomLeft() + QPoint(0, 1)
                                        : platform_->windows().cursorPos();
    search_->open(at);
}

void AppController::askUpdateQuestion() {
    const auto store = SettingsStore::open(false);
    if (!store)
        return;
    if (!store->readFlag(QStringLiteral("UpDate")).value_or(false))
        return;
    const MessageAnswer answer =
        showMessageBox(tr("Jolvex已有新的版本，您是否要升级更新？"), MessageKind::Question);
    if (answer == MessageAnswer::Yes)
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(kHomePage)));
}
