/*
 * Brings up a headless KWin Wayland compositor with XWayland for the end-to-end tests and sends
 * key presses into it. The constructor restricts the runtime folder to its owner. StartCompositor
 * then copies kwin_wayland, writes a desktop file that grants fake input to the input client, and
 * starts a private bus. It launches KWin with a script that records the X display, waits until
 * XWayland answers, and gives the bus the portal's activation environment. StartInputClient runs
 * only when all of that succeeded. Environment is what clients get. CompositorEnvironment drops
 * the display variables and points KWin's XDG folders into home_. PressKey turns a chord into key
 * codes and sends press and release lines through Input.
 */
#include "KWinSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {
// Used both as KWin's --socket and as the display name given to ClientEnvironment, so clients find
// the compositor.
const QString kWaylandDisplay = QStringLiteral("jolvex-kwin");

// evdev key codes, as KWin's fake input takes them.
int keyCodeOf(const QString& name) {
    static const QHash<QString, int> named{{"escape", 1}, {"tab", 15},  {"return", 28},
                                           {"space", 57}, {"ctrl", 29}, {"alt", 56},
                                           {"shift", 42}};
    static const QString letters = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");
    static const int letterCodes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                      33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
    const QString lower = name.toLower();
    if (named.contains(lower))
        return named.value(lower);
    // A one-letter name is looked up by its position in letters, and the code at the same position
    // in letterCodes is returned. For example, "v" is at index 21 and gives 47. Longer unknown
    // names give 0.
    const qsizetype letter = lower.size() == 1 ? letters.indexOf(lower) : -1;
    return letter >= 0 ? letterCodes[letter] : 0;
}

// XWayland's listening sockets go there; KWin does not make the folder.
bool ensureX11SocketFolder() {
    const QString folder = QStringLiteral("/tmp/.X11-unix");
    // An existing folder is accepted as it is, and its permissions are left unchanged.
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder) && chmod(folder.toLocal8Bit().constData(), 01777) == 0;
}
} // namespace

KWinSession::KWinSession() {
    // Returns without setting ready_ when any temporary folder could not be made.
    if (!runtime_.isValid() || !home_.isValid() || !program_.isValid())
        return;
    // The runtime folder is made owner-only, since XDG_RUNTIME_DIR is expected to be accessible
    // only by its user.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The && means the input client starts only once the compositor is up.
    ready_ = StartCompositor() && StartInputClient();
}

KWinSession::~KWinSession() {
    // KWin is stopped first, and the bus goes after it.
    StopProcess(kwin_.get());
    bus_.reset();
}

QProcessEnvironment KWinSession::Environment() const {
    QProcessEnvironment environment = ClientEnvironment(runtime_.path(), "KDE", kWaylandDisplay);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime_.path() + "/bus");
    return environment;
}

QProcessEnvironment KWinSession::CompositorEnvironment() const {
    QProcessEnvironment environment = Environment();
    // KWin creates both displays itself, so it is started without them.
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    environment.insert("XDG_CONFIG_HOME", home_.path() + "/config");
    environment.insert("XDG_DATA_HOME", home_.path() + "/data");
    environment.insert("XDG_CACHE_HOME", home_.path() + "/cache");
    return environment;
}

bool KWinSession::StartCompositor() {
    const QString installed = QStandardPaths::findExecutable("kwin_wayland");
    const QString kwin = program_.path() + "/kwin_wayland";
    if (installed.isEmpty() || !QFile::copy(installed, kwin) || !ensureX11SocketFolder())
        return false;
    QFile::setPermissions(kwin, QFile::ReadOwner | QFile::ExeOwner);

    // KWin grants its fake input to a program whose desktop file asks for it.
    const QString applications = home_.path() + "/data/applications";
    QDir().mkpath(applications);
    QFile grant(applications + "/jolvex-test-input.desktop");
    const QString input =
        QFileInfo(QStringLiteral(JOLVEX_WAYLAND_INPUT_BINARY)).canonicalFilePath();
    // canonicalFilePath is empty when the input client's binary does not exist, and that counts as
    // a failure.
    if (input.isEmpty() || !grant.open(QIODevice::WriteOnly))
        return false;
    grant.write(QString("[Desktop Entry]\nType=Application\nName=Jolvex test input\n"
                        "Exec=\"%1\"\nNoDisplay=true\n"
                        "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")
                    .arg(input)
                    .toUtf8());
    grant.close();

    bus_ = std::make_unique<PrivateSessionBus>(runtime_.path());
    // The bus is started with the client environment before KWin exists.
    if (!bus_->Start(Environment()))
        return false;

    // KWin starts this once XWayland is up, with both displays in its environment.
    const QString reporter = runtime_.path() + "/report-displays";
    QFile script(reporter);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // The display is written to a temporary name and then renamed, so the poll below never reads a
    // half-written file.
    script.write("#!/bin/sh\necho \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/display.new\" && "
                 "mv \"$XDG_RUNTIME_DIR/display.new\" \"$XDG_RUNTIME_DIR/display\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    kwin_ = std::make_unique<QProcess>();
    kwin_->setProcessEnvironment(CompositorEnvironment());
    kwin_->setStandardInputFile(QProcess::nullDevice());
    kwin_->setProcessChannelMode(QProcess::MergedChannels);
    kwin_->start(kwin, {"--virtual", "--xwayland", "--no-lockscreen", "--no-global-shortcuts",
                        "--no-kactivities", "--width", QString::number(screenWidth), "--height",
                        QString::number(screenHeight), "--socket", kWaylandDisplay, reporter});
    if (!kwin_->waitForStarted(10000))
        return false;
    QString log;
    // Polls for up to 30 s. Each pass drains KWin's output into log and reads the display file.
    // The loop stops once the display is known or KWin has ended. If KWin ended without a display,
    // display_ stays empty and the log is printed.
    if (!WaitUntil(
            [&] {
                log += QString::fromUtf8(kwin_->readAll());
                QFile named(runtime_.path() + "/display");
                if (named.open(QIODevice::ReadOnly))
                    display_ = QString::fromUtf8(named.readAll()).trimmed();
                return !display_.isEmpty() || kwin_->state() != QProcess::Running;
            },
            30000) ||
        display_.isEmpty()) {
        qWarning("KWin did not start XWayland: %s", qPrintable(log));
        return false;
    }
    // Waits up to 15 s for xdpyinfo to print anything, which shows the X server accepts clients.
    if (!WaitUntil([&] { return !Run("xdpyinfo", {}).isEmpty(); }, 15000))
        return false;

    // The portal the bus starts must reach KWin as a Wayland client: its keys go through
    // KWin's fake input, which KWin grants it by its installed desktop file.
    const QProcessEnvironment environment = Environment();
    QMap<QString, QString> activation;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY", "XDG_CURRENT_DESKTOP",
                             "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
        activation.insert(name, environment.value(name));
    activation.insert("QT_QPA_PLATFORM", "wayland");
    const QProcessEnvironment own = CompositorEnvironment();
    // The XDG folders are the ones KWin itself runs with, taken from CompositorEnvironment.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        activation.insert(name, own.value(name));
    return bus_->SetActivationEnvironment(activation);
}

bool KWinSession::PressKey(const QString&, const QString& key) const {
    QList<int> codes;
    // Each part is converted before any key is sent, so an unknown part returns false with no key
    // left down. For example, "ctrl+v" gives 29 and 47.
    for (const QString& part : key.split('+')) {
        const int code = keyCodeOf(part);
        if (code == 0)
            return false;
        codes << code;
    }
    for (int code : codes)
        Input(QString("key %1 1").arg(code));
    // Releases go in reverse order: for ctrl+v, 47 goes up before 29.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        Input(QString("key %1 0").arg(*it));
    return true;
}
