/*
 * Starts the chat-window program in the session's environment, gives its text field the keyboard
 * focus and collects what it prints as line reports. Start takes one of two paths: a native
 * Wayland window, known only through its "focus-in" report, or an X window found by title,
 * activated on X and clicked at its centre. HasFocus and WaitForReport both read through Reports,
 * which appends every new line to reports_, so earlier lines stay visible to later calls.
 */
#include "ChatReceiver.h"

ChatReceiver::ChatReceiver(const XSession& session, bool xwayland)
    : session_(session), xwayland_(xwayland) {}

ChatReceiver::~ChatReceiver() {
    StopProcess(process_.get());
}

bool ChatReceiver::Start() {
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(session_.Environment());
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    const QStringList arguments =
        native() ? QStringList{QStringLiteral("--wayland")} : QStringList{};
    process_->start(QStringLiteral(JOLVEX_CHAT_RECEIVER_BINARY), arguments);
    if (!process_->waitForStarted(10000))
        return false;
    if (native()) {
        // A native window, invisible to xdotool; maximized, it fills the screen below the bar.
        if (WaitForReport("focus-in", 30000).isEmpty())
            return false;
        session_.Click(QPoint(XSession::screenWidth / 4, XSession::screenHeight * 3 / 4));
        return WaitUntil([this] { return HasFocus(); }, 5000);
    }
    window_ = session_.WaitForWindow("^Jolvex test chat$", 30000);
    if (window_.isEmpty()) {
        qWarning("chat receiver window not found: running=%d, windows=[%s], stderr: %s",
                 process_->state() == QProcess::Running,
                 qPrintable(session_.FindWindows("Jolvex test chat").join(',')),
                 process_->readAllStandardError().constData());
        return false;
    }
    // A Wayland compositor gives the focus to the window pressed, as it would a user's.
    if (!session_.IsWayland())
        session_.XDo({"windowactivate", "--sync", window_});
    const QRect geometry = session_.Geometry(window_);
    session_.Click(geometry.center());
    // Start succeeds only when the focus check and the window's own "focus-in" report agree.
    return WaitUntil([this] { return HasFocus(); }, 15000) &&
           !WaitForReport("focus-in", 15000).isEmpty();
}

bool ChatReceiver::HasFocus() {
    if (focusByReports()) {
        // The window's own word: the last focus report.
        const QStringList reports = Reports();
        // Scans from the newest line, so a later "focus-out" outweighs an earlier "focus-in"; with
        // no focus report yet, there is no focus.
        for (auto it = reports.rbegin(); it != reports.rend(); ++it)
            if (it->startsWith("focus-"))
                return *it == "focus-in";
        return false;
    }
    return session_.FocusedWindow() == window_;
}

QStringList ChatReceiver::Reports() {
    // Only whole lines are taken; a partial line waits in the process buffer until its newline
    // arrives.
    while (process_ && process_->canReadLine())
        reports_ << QString::fromUtf8(process_->readLine()).trimmed();
    return reports_;
}

QString ChatReceiver::WaitForReport(const QString& prefix, int timeoutMs) {
    QString found;
    WaitUntil(
        [&] {
            // The short wait pulls in fresh output on each poll, since this loop runs on the
            // thread that reads it.
            process_->waitForReadyRead(10);
            // The earliest matching line wins, including lines read before this call, so an old
            // report already satisfies the wait.
            for (const QString& report : Reports())
                if (report.startsWith(prefix)) {
                    found = report;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}
