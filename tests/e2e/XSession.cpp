/*
 * Starts a private Xvfb server with an openbox window manager, then drives that display through
 * short-lived helper processes. The constructor reads the display number from Xvfb's output, which
 * Environment() then uses, and sets ready_ only once the window manager has announced itself on
 * the root window; any failure on the way returns early with ready_ still false. Every query and
 * input action goes through Run, mostly as xdotool calls, each started with the session's
 * environment. The destructor stops the window manager before the server.
 */
#include "XSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

#include <X11/Xlib.h>

// The condition is checked before the clock, so one that already holds returns true at once, even
// with a zero timeout; otherwise it returns false on the first check after more than timeoutMs
// have passed.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Handling events lets QProcess objects of this thread take in their output while waiting,
        // which the constructor's canReadLine poll relies on.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

XSession::XSession() : xvfb_(std::make_unique<QProcess>()) {
    xvfb_->setProcessChannelMode(QProcess::SeparateChannels);
    xvfb_->setStandardInputFile(QProcess::nullDevice());
    // With the header's sizes the screen argument reads 1280x800x24; -displayfd makes Xvfb choose
    // a free display itself and print its number on descriptor 1, its standard output.
    xvfb_->start("Xvfb", {"-displayfd", "1", "-screen", "0",
                          QString("%1x%2x24").arg(screenWidth).arg(screenHeight), "-nolisten",
                          "tcp", "-noreset"});
    // Returning here leaves display_ empty and ready_ false.
    if (!xvfb_->waitForStarted(10000))
        return;
    // Xvfb writes its display number to the descriptor given, here its standard output.
    if (!WaitUntil([this] { return xvfb_->canReadLine() || xvfb_->state() != QProcess::Running; },
                   15000))
        return;
    // A line such as "42\n" trims to "42" and gives display_ ":42".
    const QString number = QString::fromLatin1(xvfb_->readLine()).trimmed();
    // The wait also ends if Xvfb exits, and then nothing has been printed.
    if (number.isEmpty())
        return;
    display_ = ":" + number;

    windowManager_ = std::make_unique<QProcess>();
    // Environment() reads display_, so this must follow the assignment above.
    windowManager_->setProcessEnvironment(Environment());
    windowManager_->setStandardInputFile(QProcess::nullDevice());
    windowManager_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Discarding standard output means no unread pipe can fill up and block openbox.
    windowManager_->setStandardOutputFile(QProcess::nullDevice());
    windowManager_->start("openbox", {"--sm-disable"});
    if (!windowManager_->waitForStarted(10000))
        return;
    ready_ = WaitUntil(
        [this] {
            // The property exists only once a window manager has set it, so xprop's output
            // contains "window id" only after openbox is running.
            return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        },
        15000);
}

// A null or already stopped process is left alone; otherwise up to 5 s after terminate and 5 s
// more after kill.
void StopProcess(QProcess* process) {
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
    }
}

XSession::~XSession() {
    StopProcess(windowManager_.get());
    StopProcess(xvfb_.get());
}

QProcessEnvironment XSession::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    // Removing these sends Qt clients started here to the X display instead of any Wayland session
    // the tests run under.
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    return environment;
}

// On timeout the process is killed and an empty string returned, so callers cannot tell a timeout
// from empty output; the exit code is not checked.
QString XSession::Run(const QString& program, const QStringList& arguments, int timeoutMs) const {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList XSession::FindWindows(const QString& titlePattern) const {
    // xdotool prints one window id per line; skipping empty parts turns no match into an empty
    // list.
    return XDo({"search", "--onlyvisible", "--name", titlePattern}).split('\n', Qt::SkipEmptyParts);
}

QString XSession::WaitForWindow(const QString& titlePattern, int timeoutMs) const {
    QString found;
    WaitUntil(
        [&] {
            const QStringList windows = FindWindows(titlePattern);
            // Two or more matches count as none, so polling continues until exactly one is left.
            found = windows.size() == 1 ? windows.first() : QString();
            return !found.isEmpty();
        },
        timeoutMs);
    return found;
}

bool XSession::WaitForNoWindow(const QString& titlePattern, int timeoutMs) const {
    return WaitUntil([&] { return FindWindows(titlePattern).isEmpty(); }, timeoutMs);
}

QRect XSession::Geometry(const QString& window) const {
    int x = 0, y = 0, width = 0, height = 0;
    // --shell prints KEY=value lines and section takes the text after the first '='; fields it
    // never prints stay 0, so a failed call yields QRect(0, 0, 0, 0).
    for (const QString& line : XDo({"getwindowgeometry", "--shell", window}).split('\n')) {
        const QString value = line.section('=', 1);
        if (line.startsWith("X="))
            x = value.toInt();
        else if (line.startsWith("Y="))
            y = value.toInt();
        else if (line.startsWith("WIDTH="))
            width = value.toInt();
        else if (line.startsWith("HEIGHT="))
            height = value.toInt();
    }
    return {x, y, width, height};
}

QString XSession::FocusedWindow() const {
    return XDo({"getwindowfocus", "-f"});
}

bool XSession::PressKey(const QString& window, const QString& key) const {
    // First gives the window a second to take the focus on its own, then forces it and waits up to
    // 3 s more; if focus never arrives the key is not sent.
    if (!WaitUntil([&] { return FocusedWindow() == window; }, 1000)) {
        XDo({"windowfocus", "--sync", window});
        if (!WaitUntil([&] { return FocusedWindow() == window; }, 3000))
            return false;
    }
    XDo({"key", key});
    return true;
}

QList<int> XSession::KeysHeldDown() const {
    QList<int> held;
    // XWayland's server wants its cookie.
    const QString cookie = Environment().value("XAUTHORITY");
    // Environment() is virtual, so this carries a subclass's XAUTHORITY into this process, where
    // Xlib reads it while opening the display.
    if (!cookie.isEmpty())
        qputenv("XAUTHORITY", cookie.toLocal8Bit());
    ::Display* display = XOpenDisplay(display_.toLocal8Bit().constData());
    if (!display)
        return held;
    // 32 bytes of 8 bits cover the 256 key codes: code 38, for example, is bit 6 of byte 4.
    char keys[32] = {};
    XQueryKeymap(display, keys);
    XCloseDisplay(display);
    for (int code = 0; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8)))
            held << code;
    return held;
}

void XSession::Click(const QPoint& at, int button) const {
    XDo({"mousemove", QString::number(at.x()), QString::number(at.y())});
    QThread::msleep(40);
    XDo({"click", QString::number(button)});
}

void XSession::Drag(const QPoint& from, const QPoint& to) const {
    // The server queues the moves, the press and the release in the order they are made.
    XDo({"mousemove", QString::number(from.x()), QString::number(from.y())});
    Button(true);
    Glide(from, to);
    Button(false);
}

void XSession::Button(bool pressed) const {
    XDo({pressed ? "mousedown" : "mouseup", "1"});
}

void XSession::Glide(const QPoint& from, const QPoint& to) const {
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Each step is a fraction i/8 of the way, so the eighth step lands exactly on `to`; from
        // (0,0) to (100,0) the first step goes to (13,0).
        const QPoint p = from + (to - from) * i / steps;
        XDo({"mousemove", QString::number(p.x()), QString::number(p.y())});
        QThread::msleep(30);
    }
}

bool XSession::Screenshot(const QString& path) const {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(QStringLiteral(JOLVEX_SCREENSHOT_BINARY), {path});
    // Success needs the helper to finish within 10 s and exit with code 0.
    return process.waitForFinished(10000) && process.exitCode() == 0;
}
