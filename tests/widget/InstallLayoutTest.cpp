/*
 * Checks where the program keeps its data and how it starts at login. AppPaths::locate gets a
 * program path and a made-up environment, and it must choose either a portable layout, with 数据 and
 * Options.ini beside the program, or an installed one in the XDG data and config folders, with
 * help and starter files under usr/share/jolvex. keepQtSettingsBesideOptions is checked for moving
 * Qt's own settings file, and autostartEntry for how it escapes the program path in a desktop
 * entry. The 开机时启动 command is driven through PopupFixture to write and remove that entry.
 */
#include "PopupFixture.h"

#include "app/AppPaths.h"
#include "app/Autostart.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

namespace {
// Only the given variables are set, so the HOME and XDG variables of the machine running the tests
// cannot reach locate().
QProcessEnvironment Environment(const QMap<QString, QString>& values) {
    QProcessEnvironment environment;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

// Where the library and Options.ini go: beside a program in a folder of its own, in the
// user's XDG folders for an installed one, beside it again when 数据 is already there.
TEST(AppPaths, AProgramFolderOfItsOwnKeepsEverythingBesideTheProgram) {
    // "portable" is a bare folder with no usr/share/jolvex layout around it, so the program counts
    // as portable, while its autostart entry still goes to HOME's default .config/autostart.
    TempTree tree;
    tree.MakeFolder("portable");
    const AppPaths paths =
        AppPaths::locate(tree / "portable/jolvex", Environment({{"HOME", tree / "home"}}));
    EXPECT_TRUE(paths.portable);
    EXPECT_EQ(paths.dataDir, tree / "portable/数据");
    EXPECT_EQ(paths.optionsFile, tree / "portable/Options.ini");
    EXPECT_EQ(paths.helpFile, tree / "portable/help/index.html");
    EXPECT_TRUE(paths.starterFolder.isEmpty());
    EXPECT_EQ(paths.autostartFile, tree / "home/.config/autostart/jolvex.desktop");
}

// Qt's file dialog keeps its history in Qt's own settings file: beside Options.ini, never in
// the user's settings folder, which a portable program does not write.
TEST(AppPaths, QtsOwnSettingsGoBesideOptionsIni) {
    TempTree tree;
    tree.MakeFolder("portable");
    const AppPaths paths =
        AppPaths::locate(tree / "portable/jolvex", Environment({{"HOME", tree / "home"}}));
    // It is called before the dialog is created, so the history the dialog saves ends up in
    // QtProject.conf beside Options.ini.
    keepQtSettingsBesideOptions(paths);
    {
        QFileDialog dialog;
        dialog.setDirectory(tree.Path());
    } // the dialog saves its history as it goes
    EXPECT_TRUE(QFile::exists(tree / "portable/QtProject.conf"));
    // Qt's user-scope settings for QtProject now resolve to that same file.
    QSettings qtProject(QSettings::UserScope, "QtProject");
    EXPECT_EQ(qtProject.fileName(), tree / "portable/QtProject.conf");
}

// A program in usr/bin with usr/share/jolvex/starter present counts as installed. The XDG
// variables are used when they are given, and the HOME defaults apply when they are unset or
// relative, so "rel" counts as not set.
TEST(AppPaths, AnInstalledProgramKeepsTheLibraryInTheUsersFolders) {
    TempTree tree;
    tree.MakeFolder("usr/bin");
    tree.MakeFolder("usr/share/jolvex/starter");
    const struct {
        const char* what;
        QMap<QString, QString> environment;
        const char* data;
        const char* options;
    } cases[] = {
        {"the XDG folders given",
         {{"HOME", tree / "home"}, {"XDG_DATA_HOME", tree / "d"}, {"XDG_CONFIG_HOME", tree / "c"}},
         "d/Jolvex/数据",
         "c/Jolvex/Options.ini"},
        {"their defaults",
         {{"HOME", tree / "home"}},
         "home/.local/share/Jolvex/数据",
         "home/.config/Jolvex/Options.ini"},
        {"relative XDG paths are ignored",
         {{"HOME", tree / "home"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", "rel"}},
         "home/.local/share/Jolvex/数据",
         "home/.config/Jolvex/Options.ini"},
    };
    for (const auto& c : cases) {
        const AppPaths paths =
            AppPaths::locate(tree / "usr/bin/jolvex", Environment(c.environment));
        EXPECT_FALSE(paths.portable) << c.what;
        EXPECT_EQ(paths.dataDir, tree / QString::fromUtf8(c.data)) << c.what;
        EXPECT_EQ(paths.optionsFile, tree / c.options) << c.what;
        EXPECT_EQ(paths.helpFile, tree / "usr/share/jolvex/help/index.html") << c.what;
        EXPECT_EQ(paths.starterFolder, tree / "usr/share/jolvex/starter") << c.what;
        EXPECT_EQ(paths.programFile, tree / "usr/bin/jolvex") << c.what;
    }

    tree.MakeFolder("usr/bin/数据"); // a library beside the program always wins
    const AppPaths beside =
        AppPaths::locate(tree / "usr/bin/jolvex", Environment({{"HOME", tree / "home"}}));
    EXPECT_TRUE(beside.portable);
    EXPECT_EQ(beside.dataDir, tree / "usr/bin/数据");
}

TEST(Autostart, TheEntryStartsTheProgramByItsQuotedPathAndOnlyWhileItIsThere) {
    const struct {
        const char* program;
        const char* exec;
        const char* tryExec; // the path as a string value
    } cases[] = {
        {"/usr/bin/jolvex", "Exec=\"/usr/bin/jolvex\"\n", "TryExec=/usr/bin/jolvex\n"},
        {"/home/小明/my apps/jolvex", "Exec=\"/home/小明/my apps/jolvex\"\n",
         "TryExec=/home/小明/my apps/jolvex\n"},
        {"/a/\"q\"/$x/`b`/jolvex", "Exec=\"/a/\\\\\"q\\\\\"/\\\\$x/\\\\`b\\\\`/jolvex\"\n",
         "TryExec=/a/\"q\"/$x/`b`/jolvex\n"},
        {"/a/100%/jolvex", "Exec=\"/a/100%%/jolvex\"\n", "TryExec=/a/100%/jolvex\n"},
        {"/a\\b/jolvex", "Exec=\"/a\\\\\\\\b/jolvex\"\n", "TryExec=/a\\\\b/jolvex\n"},
        {"/a\nb/jolvex", "Exec=\"/a\\nb/jolvex\"\n", "TryExec=/a\\nb/jolvex\n"},
    };
    for (const auto& c : cases) {
        const QByteArray entry = autostartEntry(QString::fromUtf8(c.program));
        EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n")) << c.program;
        EXPECT_TRUE(entry.contains(c.exec)) << c.program << "\n" << entry.toStdString();
        EXPECT_TRUE(entry.contains(c.tryExec)) << c.program << "\n" << entry.toStdString();
        // Shells tie the program's windows (class Jolvex) to the entry.
        EXPECT_TRUE(entry.contains("\nStartupWMClass=Jolvex\n"));
    }
}

using StartAtLogin = PopupFixture;

// The first trigger sets the check and writes the entry, whose Exec is the quoted path
// library/jolvex; the second trigger clears the check and deletes the file.
TEST_F(StartAtLogin, TheCommandWritesAndRemovesTheAutostartEntryAndItsCheckMarkFollows) {
    QAction* command = commands->command(QString::fromUtf8("开机时启动"));
    ASSERT_NE(command, nullptr);
    const QString entry = home / "config/autostart/jolvex.desktop";
    EXPECT_FALSE(command->isChecked());

    command->trigger();
    EXPECT_TRUE(command->isChecked());
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(home.Read("config/autostart/jolvex.desktop")
                    .contains("Exec=\"" + (library / "jolvex").toUtf8() + "\""));

    command->trigger();
    EXPECT_FALSE(command->isChecked());
    EXPECT_FALSE(QFile::exists(entry));
}

// A plain file sits where the autostart folder belongs, so the entry cannot be written. The
// zero-delay timer fires inside the message box's own event loop, keeps the box's text and closes
// it. The check stays off and the file is unchanged.
TEST_F(StartAtLogin, AnEntryThatCannotBeWrittenIsReportedAndLeavesNoCheckMark) {
    home.Write("config/autostart", "a file where the folder belongs");
    QString told;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    QAction* command = commands->command(QString::fromUtf8("开机时启动"));
    command->trigger();
    EXPECT_FALSE(told.isEmpty()) << "nothing was said";
    EXPECT_FALSE(command->isChecked());
    EXPECT_EQ(home.Read("config/autostart"), "a file where the folder belongs");
}
} // namespace
