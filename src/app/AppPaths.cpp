/*
 * Works out where the program keeps its files from the program's folder and the XDG variables.
 * forProgramFolder builds the portable layout, with everything beside the program. locate starts
 * from that layout and moves the library, options and recent list into the user's XDG folders when
 * no library sits beside the program and the folder is either an installed prefix or not writable.
 * For an installed program it also moves the help and starter folders. keepQtSettingsBesideOptions
 * reads the chosen Options.ini, so it needs locate's result first.
 */
#include "app/AppPaths.h"

#include "platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kLibraryName = QStringLiteral("数据");

// An XDG base folder: the variable when it holds an absolute path, else the default under
// the home folder.
QString xdgFolder(const QProcessEnvironment& environment, const char* variable,
                  const QString& underHome) {
    // An empty or relative value is ignored: XDG_CONFIG_HOME=config falls back to $HOME/.config.
    const QString value = environment.value(QString::fromLatin1(variable));
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // HOME is read from the given environment first; QDir::homePath() is used only when that
    // environment has no HOME at all.
    const QString home = environment.value(QStringLiteral("HOME"), QDir::homePath());
    return QDir::cleanPath(home + PathSeparator + underHome);
}

QString configHome(const QProcessEnvironment& environment) {
    return xdgFolder(environment, "XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString cacheHome(const QProcessEnvironment& environment) {
    return xdgFolder(environment, "XDG_CACHE_HOME", QStringLiteral(".cache"));
}

// <prefix>/share/jolvex beside <prefix>/bin, where an installed program finds its files.
QString installedShareFolder(const QString& programFolder) {
    // For /usr/bin this gives /usr/share/jolvex; cleanPath folds away the "..".
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/jolvex"));
}

bool isWritableFolder(const QString& folder) {
    return QFileInfo(folder).isWritable();
}
} // namespace

AppPaths AppPaths::forProgramFolder(const QString& folder, const QProcessEnvironment& environment) {
    AppPaths paths;
    // exeDir keeps its trailing separator, so each file name below is appended directly.
    paths.exeDir = folder + PathSeparator;
    paths.programFile = paths.exeDir + QStringLiteral("jolvex");
    paths.dataDir = paths.exeDir + kLibraryName;
    paths.optionsFile = paths.exeDir + QStringLiteral("Options.ini");
    paths.recentFile = paths.exeDir + QStringLiteral("Recent.txt");
    paths.helpFile = paths.exeDir + QStringLiteral("help/index.html");
    // The autostart entry, the thumbnail cache and the Trash always lie in the user's XDG folders,
    // even in the portable layout, and locate never changes them.
    paths.autostartFile = configHome(environment) + QStringLiteral("/autostart/jolvex.desktop");
    paths.thumbnailCacheFolder = cacheHome(environment) + QStringLiteral("/jolvex/thumbnails");
    paths.trashFolder = xdgFolder(environment, "XDG_DATA_HOME", QStringLiteral(".local/share")) +
                        QStringLiteral("/Trash");
    paths.portable = true;
    return paths;
}

AppPaths AppPaths::locate(const QString& programFile, const QProcessEnvironment& environment) {
    const QString folder = QFileInfo(programFile).absolutePath();
    AppPaths paths = forProgramFolder(folder, environment);
    // The program file is kept as given rather than rebuilt as folder/jolvex.
    paths.programFile = programFile;
    const QString share = installedShareFolder(folder);
    // Installed means the share folder exists beside bin, as with /usr/bin/jolvex and
    // /usr/share/jolvex.
    const bool installed = directoryExists(share);
    // Even root, who may write /usr/bin, keeps an installed program's library in the home.
    if (directoryExists(paths.dataDir) || (!installed && isWritableFolder(folder)))
        return paths;
    // Reached when no library is beside the program and the program is installed or its folder is
    // read-only: a copy unpacked into a read-only folder keeps its library under
    // ~/.local/share/Jolvex.
    paths.portable = false;
    paths.dataDir = xdgFolder(environment, "XDG_DATA_HOME", QStringLiteral(".local/share")) +
                    QStringLiteral("/Jolvex/") + kLibraryName;
    paths.optionsFile = configHome(environment) + QStringLiteral("/Jolvex/Options.ini");
    paths.recentFile = configHome(environment) + QStringLiteral("/Jolvex/Recent.txt");
    // Only an installed program has a share folder. A read-only uninstalled copy keeps its help
    // beside itself, and its starterFolder stays empty.
    if (installed) {
        paths.helpFile = share + QStringLiteral("/help/index.html");
        paths.starterFolder = share + QStringLiteral("/starter");
    }
    return paths;
}

void keepQtSettingsBesideOptions(const AppPaths& paths) {
    // Qt takes a folder, not a file, so the file name is stripped from the chosen Options.ini.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QFileInfo(paths.optionsFile).absolutePath());
}
