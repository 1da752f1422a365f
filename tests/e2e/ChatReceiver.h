#pragma once

#include "XSession.h"

#include <QProcess>
#include <QStringList>

#include <memory>

// The stand-in for a chat window: a separate program with a text field that holds the keyboard
// focus and reports on its standard output what happens to it (focus lost, what was pasted).
class ChatReceiver {
public:
    // On a Wayland session the window is a native Wayland one unless `xwayland` asks for an X
    // window through XWayland (as many chat programs still are).
    explicit ChatReceiver(const XSession& session, bool xwayland = false);
    ~ChatReceiver();

    // Starts the program, waits for its window and gives it the keyboard focus.
    bool Start();
    // The X window; empty on a Wayland session, where the window is a native one.
    QString Window() const { return window_; }
    bool HasFocus();
    // Every line the program reported so far.
    QStringList Reports();
    // Waits for a report that starts with `prefix`; returns it, or empty.
    QString WaitForReport(const QString& prefix, int timeoutMs = 5000);

private:
    // The window's own focus reports tell (a native window, which xdotool cannot see).
    bool focusByReports() const { return session_.IsWayland(); }
    bool native() const { return session_.IsWayland() && !xwayland_; }

    const XSession& session_;
    const bool xwayland_;
    std::unique_ptr<QProcess> process_;
    QString window_;
    QStringList reports_;
};
