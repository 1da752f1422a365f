/*
 * Runs a headless sway compositor with XWayland for end-to-end tests, and drops it to uid 65534
 * when the test runs as root. Sway and the clients get separate runtime folders. The constructor
 * runs three steps in order: the compositor, a sleeping wtype that holds a keyboard, and then the
 * input client. ready_ is set from all three. Sway's config writes both display names into a file
 * that StartCompositor polls. Environment() gives clients both displays but no session bus, and
 * PressKey runs one wtype per combination.
 */
#include "SwaySession.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace {
// This must match the setpriv arguments below, so that sway owns the chowned folder and can write
// its display file there.
constexpr uid_t kNobody = 65534;

// Case-insensitive for four names, which are given wtype's keysym spelling: "ESCAPE" becomes
// "Escape". Any other key is returned unchanged, so "x" stays "x".
QString keyboardName(const QString& key) {
    const QString lower = key.toLower();
    if (lower == "escape")
        return QStringLiteral("Escape");
    if (lower == "tab")
        return QStringLiteral("Tab");
    if (lower == "return")
        return QStringLiteral("Return");
    if (lower == "space")
        return QStringLiteral("space");
    return key;
}
} // namespace

SwaySession::SwaySession() {
    // If either temporary folder is missing, nothing starts and ready_ keeps its initial value.
    if (!swayRuntime_.isValid() || !clientRuntime_.isValid())
        return;
    // The client folder is owner-only. Sway's folder also lets others read and search it, so that
    // a test running as root can reach a folder that nobody owns.
    QFile::setPermissions(clientRuntime_.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(swayRuntime_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther);
    // The && chain stops at the first failure, so later steps never run against a dead compositor.
    ready_ = StartCompositor() && StartKeyboard() && StartInputClient();
}

SwaySession::~SwaySession() {
    StopProcess(keyboard_.get());
    StopProcess(sway_.get());
    // The files sway's user made in its folder are removable by the folder's owner only.
    if (getuid() == 0)
        QProcess::execute("rm", {"-rf", swayRuntime_.path()});
}

QProcessEnvironment SwaySession::Environment() const {
    QProcessEnvironment environment =
        ClientEnvironment(clientRuntime_.path(), "sway", waylandSocket_);
    environment.remove("DBUS_SESSION_BUS_ADDRESS"); // no portal on this desktop
    return environment;
}

bool SwaySession::StartCompositor() {
    const QString runtime = swayRuntime_.path();
    const bool asNobody = getuid() == 0;
    // Once XWayland is up, sway's first command lets this user's clients in and names both
    // displays (sway picks its socket's name itself).
    const passwd* account = getpwuid(getuid());
    // If there is no passwd entry, the name falls back to "root" for the xhost rule.
    const QString me = account ? QString::fromLocal8Bit(account->pw_name) : QStringLiteral("root");
    QFile config(runtime + "/config");
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QString("xwayland enable\n"
                         "output HEADLESS-1 resolution %1x%2 position 0 0\n"
                         "exec sh -c 'xhost +si:localuser:%3 >/dev/null 2>&1; "
                         "echo \"$DISPLAY $WAYLAND_DISPLAY\" > \"$XDG_RUNTIME_DIR/display.new\" && "
                         "mv \"$XDG_RUNTIME_DIR/display.new\" \"$XDG_RUNTIME_DIR/display\"'\n")
                     .arg(screenWidth)
                     .arg(screenHeight)
                     .arg(me)
                     .toUtf8());
    config.close();
    // The chown comes after the config is written, and the folder is handed to sway's user so it
    // can create its socket and the display file there.
    if (asNobody && chown(runtime.toLocal8Bit().constData(), kNobody, kNobody) != 0)
        return false;

    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("HOME", runtime);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    environment.insert("WLR_RENDERER", "pixman");
    sway_ = std::make_unique<QProcess>();
    sway_->setProcessEnvironment(environment);
    sway_->setStandardInputFile(QProcess::nullDevice());
    sway_->setProcessChannelMode(QProcess::MergedChannels);
    const QStringList swayCommand{"sway", "-c", runtime + "/config"};
    if (asNobody)
        sway_->start("setpriv",
                     QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + swayCommand);
    else
        sway_->start(swayCommand.first(), swayCommand.mid(1));
    if (!sway_->waitForStarted(10000))
        return false;
    QString log;
    const bool up = WaitUntil(
        [&] {
            // Reading on every poll drains the merged output and keeps it for the warning below.
            log += QString::fromUtf8(sway_->readAll());
            QFile named(runtime + "/display");
            if (named.open(QIODevice::ReadOnly)) {
                // The file appears only through mv, so it is complete when opened. For example,
                // ":0 wayland-1\n" gives the display ":0" and the socket runtime/wayland-1, with
                // the newline trimmed away.
                const QStringList names =
                    QString::fromUtf8(named.readAll()).split(' ', Qt::SkipEmptyParts);
                if (names.size() == 2) {
                    display_ = names[0];
                    waylandSocket_ = runtime + "/" + names[1].trimmed();
                }
            }
            // The wait also ends early if sway exits, instead of running the full 30 s.
            return !display_.isEmpty() || sway_->state() != QProcess::Running;
        },
        30000);
    if (!up || display_.isEmpty()) {
        qWarning("sway did not start XWayland: %s", qPrintable(log));
        return false;
    }
    // XWayland counts as ready only once xdpyinfo gets output from the display.
    return WaitUntil([&] { return !Run("xdpyinfo", {}).isEmpty(); }, 15000);
}

bool SwaySession::StartKeyboard() {
    keyboard_ = std::make_unique<QProcess>();
    keyboard_->setProcessEnvironment(Environment());
    keyboard_->setStandardInputFile(QProcess::nullDevice());
    keyboard_->start("wtype", {"-s", "2000000000"}); // holds its keyboard while it sleeps
    return keyboard_->waitForStarted(10000);
}

// The window is ignored, so keys go wherever sway has the focus. For example, "ctrl+Return"
// becomes -M ctrl -k Return -m ctrl, which presses and then releases each modifier in the given
// order.
bool SwaySession::PressKey(const QString&, const QString& key) const {
    QStringList arguments;
    const QStringList parts = key.split('+');
    for (const QString& modifier : parts.mid(0, parts.size() - 1))
        arguments << "-M" << modifier.toLower();
    const QString last = keyboardName(parts.last());
    // A single character is typed as text, and longer names are sent as keysyms with -k.
    if (last.size() == 1)
        arguments << last;
    else
        arguments << "-k" << last;
    for (const QString& modifier : parts.mid(0, parts.size() - 1))
        arguments << "-m" << modifier.toLower();
    QProcess wtype;
    wtype.setProcessEnvironment(Environment());
    wtype.start("wtype", arguments);
    return wtype.waitForFinished(10000) && wtype.exitCode() == 0;
}
