/*
 * Registers a GNOME custom keyboard shortcut by running the gsettings command-line tool.
 * gnomeAccelerator turns the first chord of a Qt key sequence into GNOME's accelerator text.
 * addGnomeSearchShortcut reads the media-keys custom-keybindings list and appends this code's
 * fixed path when it is absent, then sets the name, command and binding keys under that path.
 * Every gsettings run goes through one helper, which waits a bounded time and turns a start
 * failure, a timeout or a non-zero exit into text for the user. Values are written as GVariant
 * string literals built by quoted.
 */
#include "app/GnomeShortcut.h"

#include "platform/windowing/KeyNames.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

namespace {
const QString kMediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString kCustomList = QStringLiteral("custom-keybindings");
// Fixed dconf path of the one entry this code writes. It is compared as exact text with the listed
// paths, so it must keep the trailing slash to match the entry written on an earlier run.
const QString kOurPath = QStringLiteral(
    "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/jolvex-search/");
// Milliseconds allowed for starting and again for finishing each gsettings run, so one hung run
// blocks the caller for at most about 5000 + 5000 = 10000 ms.
constexpr int kGsettingsPatience = 5000;

// This file's texts, found by lupdate and translated under the context "GnomeShortcut".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(GnomeShortcut)
};

// Runs gsettings; its output, or nullopt with `error` set.
std::optional<QString> gsettings(const QStringList& arguments,
                                 const QProcessEnvironment& environment, QString& error) {
    QProcess process;
    // gsettings runs in the environment the caller passes, not necessarily this process's own.
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("gsettings"), arguments);
    // A program that cannot be found or started fails here, before any output is read.
    if (!process.waitForStarted(kGsettingsPatience)) {
        error = Texts::tr("找不到 gsettings 程序。");
        return std::nullopt;
    }
    // A timeout and a non-zero exit take the same path: trimmed stderr becomes the message, with a
    // generic text when gsettings printed nothing.
    if (!process.waitForFinished(kGsettingsPatience) || process.exitCode() != 0) {
        error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (error.isEmpty())
            error = Texts::tr("gsettings 没有完成。");
        return std::nullopt;
    }
    // Trailing newline and spaces are trimmed before the caller parses the output.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// GVariant text of a string: single quotes, with backslashes and quotes escaped.
QString quoted(const QString& text) {
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash just added. Example: a'b becomes 'a\'b'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}
} // namespace

QString gnomeAccelerator(const QKeySequence& keys) {
    if (keys.isEmpty())
        return {};
    // Only the first chord is used, so the sequence Ctrl+K, Ctrl+S gives the accelerator for
    // Ctrl+K alone.
    const QKeyCombination combination = keys[0];
    QString accelerator;
    // Modifiers are written in the fixed order Control, Alt, Shift, Super, whatever order they
    // were pressed in; Qt's Meta is written as Super.
    const Qt::KeyboardModifiers held = combination.keyboardModifiers();
    if (held & Qt::ControlModifier)
        accelerator += QStringLiteral("<Control>");
    if (held & Qt::AltModifier)
        accelerator += QStringLiteral("<Alt>");
    if (held & Qt::ShiftModifier)
        accelerator += QStringLiteral("<Shift>");
    if (held & Qt::MetaModifier)
        accelerator += QStringLiteral("<Super>");
    const QString name = keysymName(combination.key());
    // A key that keysymName cannot name empties the whole accelerator, even with modifiers held,
    // so callers see empty for any unusable combination.
    return name.isEmpty() ? QString() : accelerator + name;
}

bool isGnomeDesktop(const QProcessEnvironment& environment) {
    // The variable may list several desktops separated by colons, e.g. "Foo:GNOME", and any entry
    // equal to GNOME in any case counts. When the variable is unset, the list holds one empty item
    // and the result is false.
    return environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
        .split(QLatin1Char(':'))
        .contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

QString addGnomeSearchShortcut(const QKeySequence& keys, const QString& command,
                               const QProcessEnvironment& environment) {
    const QString accelerator = gnomeAccelerator(keys);
    // Checked before any gsettings call, so an unusable combination changes nothing.
    if (accelerator.isEmpty())
        return Texts::tr("GNOME 不能使用这个组合键。");
    QString error;
    const std::optional<QString> listed =
        gsettings({QStringLiteral("get"), kMediaKeys, kCustomList}, environment, error);
    if (!listed)
        return error;
    // "@as []" or "['/…/custom0/', '/…/custom1/']": the paths between the quotes.
    QStringList paths;
    // Captures each single-quoted run. The empty list, printed as @as [], has no quotes and yields
    // no paths.
    static const QRegularExpression path(QStringLiteral("'([^']*)'"));
    for (const QRegularExpressionMatch& match : path.globalMatch(*listed))
        paths << match.captured(1);
    // The list is rewritten only when this code's path is missing. A later run that changes the
    // key or the command leaves the list alone, and the user's other entries stay in their order.
    if (!paths.contains(kOurPath)) {
        paths << kOurPath;
        QStringList items;
        for (const QString& each : paths)
            items << quoted(each);
        // The whole list is written back with the old entries first and this code's path last,
        // e.g. ['/x/custom0/', '<this path>'].
        if (!gsettings({QStringLiteral("set"), kMediaKeys, kCustomList,
                        QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']')},
                       environment, error))
            return error;
    }
    // A relocatable schema is addressed as schema id, a colon, then the dconf path of the entry.
    const QString entry = kMediaKeys + QStringLiteral(".custom-keybinding:") + kOurPath;
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("name"), Texts::tr("Jolvex 搜索")},
        {QStringLiteral("command"), command},
        {QStringLiteral("binding"), accelerator},
    };
    // Keys are set one at a time and the first failure stops the loop; keys set before it stay
    // written.
    for (const auto& [key, value] : values)
        if (!gsettings({QStringLiteral("set"), entry, key, quoted(value)}, environment, error))
            return error;
    // An empty string tells the caller that everything was written.
    return {};
}
