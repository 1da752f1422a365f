/*
 * Runs a headless GNOME session for the end-to-end tests. The constructor makes the temporary
 * runtime folder readable only by its owner, then starts a private session bus, mutter with
 * XWayland, and a remote-desktop input session on that bus. Environment() builds what clients and
 * the bus's activated services run with, and adds XWayland's cookie once StartCompositor has found
 * it. Every key and pointer event goes through Call to the session path that StartInput created,
 * so input works only after StartInput succeeds. The destructor stops that session, then mutter,
 * then the bus, and only then removes the runtime folder.
 */
#include "WaylandSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

namespace {
const QString kWaylandDisplay = QStringLiteral("jolvex-wayland");
const QString kMutterService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kMutterSession = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
constexpr int kLeftButton = 0x110;  // evdev BTN_LEFT
constexpr int kRightButton = 0x111; // evdev BTN_RIGHT

// Maps a key name to an X keysym, ignoring case. Named keys come from the table, and a single
// character maps to its own code point, so "V" gives 'v' (0x76). Anything else gives 0, which
// PressKey treats as an unknown key.
quint32 keysymOf(const QString& name) {
    static const QHash<QString, quint32> named{
        {"tab", 0xff09},  {"escape", 0xff1b}, {"return", 0xff0d}, {"space", 0x20},
        {"ctrl", 0xffe3}, {"alt", 0xffe9},    {"shift", 0xffe1}};
    const QString lower = name.toLower();
    if (named.contains(lower))
        return named.value(lower);
    return lower.size() == 1 ? lower.at(0).unicode() : 0;
}
} // namespace

WaylandSession::WaylandSession() {
    // Without a runtime folder nothing is started.
    if (!runtime_.isValid())
        return;
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // StartInput runs only if the compositor came up, because it calls mutter's service on the bus
    // that StartCompositor made.
    ready_ = StartCompositor() && StartInput();
}

WaylandSession::~WaylandSession() {
    // Stop is sent only when StartInput got a session path; otherwise there is no remote-desktop
    // session to end.
    if (!inputSession_.isEmpty())
        Call("Stop", {});
    StopProcess(mutter_.get());
    bus_.reset();
    // The document portal unmounts its folder in the runtime folder a moment after the bus ends.
    WaitUntil([this] { return runtime_.remove(); }, 5000);
}

QProcessEnvironment WaylandSession::Environment() const {
    QProcessEnvironment environment = ClientEnvironment(runtime_.path(), "GNOME", kWaylandDisplay);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime_.path() + "/bus");
    environment.insert("GSETTINGS_BACKEND", "memory");
    if (!xauthority_.isEmpty())
        environment.insert("XAUTHORITY", xauthority_);
    return environment;
}

bool WaylandSession::StartCompositor() {
    // The bus starts first, with the environment known so far. mutter gets the bus address through
    // Environment(), and StartInput later calls mutter's service on that bus.
    bus_ = std::make_unique<PrivateSessionBus>(runtime_.path());
    if (!bus_->Start(Environment()))
        return false;

    mutter_ = std::make_unique<QProcess>();
    mutter_->setProcessEnvironment(Environment());
    mutter_->setStandardInputFile(QProcess::nullDevice());
    mutter_->setProcessChannelMode(QProcess::MergedChannels);
    mutter_->start("mutter", {"--headless", "--wayland", "--virtual-monitor",
                              QString("%1x%2").arg(screenWidth).arg(screenHeight),
                              "--wayland-display", kWaylandDisplay});
    if (!mutter_->waitForStarted(10000))
        return false;
    // Mutter starts XWayland itself and names its display in the log.
    const QRegularExpression displayLine(QStringLiteral("Using public X11 display (:\\d+)"));
    QString log;
    // The wait ends early if mutter exits, and the display_ check then turns that into a failure,
    // as it does a timeout. The log accumulates across reads, so a display line split between two
    // reads still matches.
    if (!WaitUntil(
            [&] {
                log += QString::fromUtf8(mutter_->readAll());
                const auto match = displayLine.match(log);
                if (match.hasMatch())
                    display_ = match.captured(1);
                return !display_.isEmpty() || mutter_->state() != QProcess::Running;
            },
            30000) ||
        display_.isEmpty()) {
        qWarning("mutter did not start XWayland: %s", qPrintable(log));
        return false;
    }
    // mutter picks the cookie's file name, so the folder is searched for it. A non-empty xdpyinfo
    // output is taken as the display accepting connections.
    if (!WaitUntil(
            [&] {
                const QStringList cookies =
                    QDir(runtime_.path())
                        .entryList({".mutter-Xwaylandauth.*"}, QDir::Files | QDir::Hidden);
                if (!cookies.isEmpty())
                    xauthority_ = runtime_.path() + "/" + cookies.first();
                return !xauthority_.isEmpty() && !Run("xdpyinfo", {}).isEmpty();
            },
            15000))
        return false;

    // Services the bus starts later (the desktop portal and its dialogs) need the display.
    QMap<QString, QString> activation;
    const QProcessEnvironment environment = Environment();
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY", "XDG_CURRENT_DESKTOP",
                             "XDG_SESSION_TYPE", "GSETTINGS_BACKEND", "XDG_RUNTIME_DIR"})
        activation.insert(name, environment.value(name));
    return bus_->SetActivationEnvironment(activation);
}

bool WaylandSession::StartInput() {
    QDBusConnection bus = QDBusConnection(bus_->ConnectionName());
    const QDBusMessage created =
        bus.call(QDBusMessage::createMethodCall(kMutterService, "/org/gnome/Mutter/RemoteDesktop",
                                                "org.gnome.Mutter.RemoteDesktop", "CreateSession"));
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty())
        return false;
    inputSession_ = created.arguments().first().value<QDBusObjectPath>().path();
    const QDBusMessage started = bus.call(
        QDBusMessage::createMethodCall(kMutterService, inputSession_, kMutterSession, "Start"));
    if (started.type() != QDBusMessage::ReplyMessage)
        return false;
    // The seat has no keyboard until the first key arrives.
    Keys({keysymOf("shift")});
    QThread::msleep(500);
    return true;
}

// Sends one input event to the session that StartInput created. The reply is not read.
void WaylandSession::Call(const QString& method, const QList<QVariant>& arguments) const {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kMutterService, inputSession_, kMutterSession, method);
    message.setArguments(arguments);
    QDBusConnection(bus_->ConnectionName()).call(message);
}

void WaylandSession::Keys(const QList<quint32>& keysyms) const {
    // A key right behind a modifier sometimes reaches the window without the modifier.
    for (quint32 keysym : keysyms) {
        // For "ctrl+v" the order is: press ctrl, press v, release v, release ctrl, with 30 ms
        // after each step.
        Call("NotifyKeyboardKeysym", {keysym, true});
        QThread::msleep(30);
    }
    for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it) {
        Call("NotifyKeyboardKeysym", {*it, false});
        QThread::msleep(30);
    }
}

// The window argument is ignored, because keys go to whatever has the focus. If any part of a
// chord is unknown, the method returns false before any key is sent.
bool WaylandSession::PressKey(const QString&, const QString& key) const {
    QList<quint32> keysyms;
    for (const QString& part : key.split('+')) {
        const quint32 keysym = keysymOf(part);
        if (keysym == 0)
            return false;
        keysyms << keysym;
    }
    Keys(keysyms);
    return true;
}

void WaylandSession::MoveTo(const QPoint& at) const {
    // No absolute motion without a screen-cast stream: into the corner, then the offset.
    Call("NotifyPointerMotionRelative", {-10000.0, -10000.0});
    Call("NotifyPointerMotionRelative", {double(at.x()), double(at.y())});
}

void WaylandSession::Button(bool pressed) const {
    Call("NotifyPointerButton", {kLeftButton, pressed});
}

void WaylandSession::Click(const QPoint& at, int button) const {
    MoveTo(at);
    QThread::msleep(40);
    // Only button 3 maps to the right button; every other value gives a left click.
    const int code = button == 3 ? kRightButton : kLeftButton;
    Call("NotifyPointerButton", {code, true});
    Call("NotifyPointerButton", {code, false});
}

void WaylandSession::Drag(const QPoint& from, const QPoint& to) const {
    // The compositor takes the moves, the press and the release in the order they are sent.
    MoveTo(from);
    Button(true);
    Glide(from, to);
    Button(false);
}

void WaylandSession::Glide(const QPoint& from, const QPoint& to) const {
    // Relative steps: a move into the corner first, as MoveTo makes, would cross other windows.
    const int steps = 8;
    QPoint at = from;
    for (int i = 1; i <= steps; ++i) {
        // Each point is computed from `from`, and only the difference from the previous point is
        // sent, so rounding never adds up. For example, from (0,0) to (80,-8), step 1 sends
        // (10,-1) and the last step ends exactly at (80,-8).
        const QPoint next = from + (to - from) * i / steps;
        Call("NotifyPointerMotionRelative", {double(next.x() - at.x()), double(next.y() - at.y())});
        at = next;
        QThread::msleep(30);
    }
}

void WaylandSession::GrantPortalDialog() const {
    // The switch "allow remote interaction" first: the share button stays greyed until then.
    for (const char* key : {"Tab", "space", "alt+s"}) {
        PressKey({}, key);
        QThread::msleep(300);
    }
}

void WaylandSession::DeclinePortalDialog() const {
    PressKey({}, "Escape");
}
