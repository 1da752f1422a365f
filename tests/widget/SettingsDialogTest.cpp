// The settings dialog and the GNOME custom shortcut it adds, through the real gsettings with a
// settings file of the test's own.
#include "app/SettingsDialog.h"
#include "app/GnomeShortcut.h"
#include "app/SearchShortcut.h"
#include "base/OptionsFile.h"
#include "platform/windowing/Platform.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Each case pairs a combination with the text gnomeAccelerator must give: modifiers in angle
// brackets before the key, Meta written as Super and placed after Shift, punctuation by its key
// name such as period, and an empty string both for a key GNOME has no name for and for an empty
// sequence.
TEST(GnomeAccelerator, NamesTheCombinationAsGnomeDoes) {
    const struct {
        QKeySequence keys;
        const char* accelerator;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J), "<Control><Alt>j"},
        {QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_E), "<Shift><Super>e"},
        {QKeySequence(Qt::CTRL | Qt::Key_Period), "<Control>period"},
        {QKeySequence(Qt::ALT | Qt::Key_F7), "<Alt>F7"},
        {QKeySequence(Qt::CTRL | Qt::Key_5), "<Control>5"},
        {QKeySequence(Qt::CTRL | Qt::Key_Launch0), ""}, // no name for it
        {QKeySequence(), ""},
    };
    // A failing row is reported with the combination in Qt's own text, so it can be found among
    // the cases.
    for (const auto& test : cases)
        EXPECT_EQ(gnomeAccelerator(test.keys), QString::fromLatin1(test.accelerator))
            << test.keys.toString().toStdString();
}

// Runs the real gsettings tool with a key-file backend under the test's own TempTree, so reads and
// writes land in that folder rather than in the session's settings.
class GnomeShortcutTest : public ::testing::Test {
protected:
    // gsettings writes a key file under the test's own configuration folder.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The keyfile backend stores values as a file under XDG_CONFIG_HOME, which points into the
        // temporary home.
        environment.insert("GSETTINGS_BACKEND", "keyfile");
        environment.insert("XDG_CONFIG_HOME", home / "config");
        // Makes the dialog and the shortcut code see a GNOME desktop; the dialog test overrides
        // this with KDE to check the other branch.
        environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
        return environment;
    }
    // Returns what gsettings printed, trimmed, in GVariant text form: strings in quotes, an empty
    // string list as "@as []". A failed or slow read is not asserted here, so it surfaces as a
    // mismatch in the caller's EXPECT.
    QString Get(const QString& schema, const QString& key) const {
        QProcess gsettings;
        gsettings.setProcessEnvironment(Environment());
        gsettings.start("gsettings", {"get", schema, key});
        gsettings.waitForFinished(10000);
        return QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
    }
    // ASSERT inside a void helper only leaves the helper: the test is marked failed but its body
    // goes on.
    void Set(const QString& schema, const QString& key, const QString& value) const {
        QProcess gsettings;
        gsettings.setProcessEnvironment(Environment());
        gsettings.start("gsettings", {"set", schema, key, value});
        ASSERT_TRUE(gsettings.waitForFinished(10000));
        ASSERT_EQ(gsettings.exitCode(), 0) << gsettings.readAllStandardError().toStdString();
    }
    TempTree home;
    const QString mediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
    // The schema of one relocatable custom binding, followed after the colon by the path
    // addGnomeSearchShortcut is expected to add to custom-keybindings.
    const QString ours = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:"
                         "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"
                         "jolvex-search/";
};

// Seeds the list with one user binding, then adds twice; the second combination replaces the first
// ('<Super>period'), and the path is listed once, after the user's. An empty returned QString
// means success.
TEST_F(GnomeShortcutTest, AddsItsShortcutOnceBesideTheUsersOwn) {
    const QString users =
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";
    Set(mediaKeys, "custom-keybindings", "['" + users + "']");
    // A quoted path with a space checks the command is stored verbatim; gsettings prints it in
    // double quotes because it contains single quotes.
    const QString command = "'/opt/my jolvex/jolvex' --search";
    ASSERT_EQ(addGnomeSearchShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J), command,
                                     Environment()),
              QString());
    // Asked again with another combination: changed in place, not added twice.
    ASSERT_EQ(
        addGnomeSearchShortcut(QKeySequence(Qt::META | Qt::Key_Period), command, Environment()),
        QString());
    EXPECT_EQ(Get(mediaKeys, "custom-keybindings"),
              "['" + users +
                  "', '/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"
                  "jolvex-search/']");
    EXPECT_EQ(Get(ours, "binding"), "'<Super>period'");
    EXPECT_EQ(Get(ours, "command"), "\"'/opt/my jolvex/jolvex' --search\"");
    EXPECT_EQ(Get(ours, "name"), QString::fromUtf8("'Jolvex 搜索'"));
}

// Launch0 has no GNOME name, so a non-empty message comes back and custom-keybindings keeps its
// default.
TEST_F(GnomeShortcutTest, ACombinationGnomeCannotNameIsRefusedAndNothingIsWritten) {
    EXPECT_FALSE(addGnomeSearchShortcut(QKeySequence(Qt::CTRL | Qt::Key_Launch0), "jolvex --search",
                                        Environment())
                     .isEmpty());
    EXPECT_EQ(Get(mediaKeys, "custom-keybindings"), "@as []");
}

// On the offscreen plugin, as on a Wayland session, no program gets other windows' keys.
TEST_F(GnomeShortcutTest, TheDialogExplainsWhatTheDesktopMustBindAndSavesTheChoice) {
    // The Qt-only platform cannot grab keys for the whole desktop, so the saved shortcut is left
    // to the desktop to bind.
    const std::unique_ptr<Platform> platform = createQtOnlyPlatform();
    const QString options = home / "Options.ini";
    SearchShortcut shortcut(platform->shortcut(), options, [] {});
    shortcut.bindSaved();
    // With no options file yet, the default combination is used; the status text below shows it as
    // Ctrl+Alt+J.
    EXPECT_EQ(shortcut.keys(), SearchShortcut::defaultKeys());
    EXPECT_EQ(shortcut.binding(), ShortcutBinding::LeftToDesktop);

    SettingsDialog onGnome(shortcut, options, Environment());
    EXPECT_TRUE(onGnome.status().text().contains(SettingsDialog::searchCommand()));
    EXPECT_TRUE(onGnome.status().text().contains("Ctrl+Alt+J"));
    // The button that adds the GNOME binding is shown for GNOME and hidden for KDE.
    EXPECT_FALSE(onGnome.addToGnome().isHidden());
    QProcessEnvironment kde = Environment();
    kde.insert("XDG_CURRENT_DESKTOP", "KDE");
    SettingsDialog onKde(shortcut, options, kde);
    EXPECT_TRUE(onKde.addToGnome().isHidden());

    onKde.keysEdit().setKeySequence(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_E));
    // Empty data stands for following the locale; choosing "en" is saved and a fresh dialog reads
    // it back as English.
    EXPECT_EQ(onKde.language().currentData().toString(), QString()); // the locale's
    onKde.language().setCurrentIndex(onKde.language().findData("en"));
    onKde.accept();
    EXPECT_EQ(onKde.result(), QDialog::Accepted);
    EXPECT_EQ(loadSearchShortcut(options), QString("Meta+Shift+E"));
    EXPECT_EQ(loadInterfaceLanguage(options), QString("en"));
    EXPECT_EQ(SettingsDialog(shortcut, options, kde).language().currentText(), "English");
    // A second SearchShortcut reading the same file picks up the combination the dialog saved.
    SearchShortcut again(platform->shortcut(), options, [] {});
    again.bindSaved();
    EXPECT_EQ(again.keys(), QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_E));

    // None at all: kept as an empty value, not the default again.
    onKde.keysEdit().clear();
    // Accepting with the field cleared saves an empty value, and bindSaved then yields no keys
    // rather than the default.
    onKde.accept();
    again.bindSaved();
    EXPECT_TRUE(again.keys().isEmpty());
}

// The combination's field records what the user means as a shortcut: Escape and Enter leave
// it, and a key no program may take from all the others (no Ctrl, Alt or Super, no function
// key) is refused with a word. The dialog opens with the focus elsewhere, so that Escape
// closes it.
TEST_F(GnomeShortcutTest, TheKeysFieldTakesOnlyCombinationsAGlobalShortcutMayUse) {
    // The dialog is shown and activated so key clicks reach the field through ordinary focus
    // handling.
    const std::unique_ptr<Platform> platform = createQtOnlyPlatform();
    SearchShortcut shortcut(platform->shortcut(), home / "Options.ini", [] {});
    shortcut.bindSaved();
    SettingsDialog dialog(shortcut, home / "Options.ini", Environment());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_NE(dialog.focusWidget(), &dialog.keysEdit());

    QKeySequenceEdit& keys = dialog.keysEdit();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QKeySequence expected;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, SearchShortcut::defaultKeys()},
        {Qt::Key_A, Qt::ShiftModifier, SearchShortcut::defaultKeys()},
        {Qt::Key_Escape, Qt::NoModifier, SearchShortcut::defaultKeys()},
        {Qt::Key_Return, Qt::NoModifier, SearchShortcut::defaultKeys()},
        {Qt::Key_K, Qt::ControlModifier | Qt::AltModifier,
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K)},
        {Qt::Key_Period, Qt::MetaModifier, QKeySequence(Qt::META | Qt::Key_Period)},
        {Qt::Key_F9, Qt::NoModifier, QKeySequence(Qt::Key_F9)},
    };
    // Each case starts from the default combination and an empty status, so one case's outcome
    // cannot leak into the next.
    for (const auto& c : cases) {
        keys.setKeySequence(SearchShortcut::defaultKeys());
        dialog.status().clear();
        keys.setFocus();
        QTest::keyClick(&keys, c.key, c.modifiers);
        EXPECT_EQ(keys.keySequence(), c.expected)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
        // Only the plain and the Shift-only letter are refused with a message mentioning Ctrl;
        // Escape and Return leave the default without a message, and F9 alone is taken.
        const bool refused = c.expected == SearchShortcut::defaultKeys() && c.key == Qt::Key_A;
        EXPECT_EQ(dialog.status().text().contains("Ctrl"), refused)
            << dialog.status().text().toStdString();
        EXPECT_TRUE(dialog.isVisible());
        // After Escape or Return the field gives up the focus while the dialog stays open, as
        // checked just above.
        if (c.key == Qt::Key_Escape || c.key == Qt::Key_Return) {
            EXPECT_NE(dialog.focusWidget(), &keys) << "the field kept the focus";
        }
    }
}
} // namespace
