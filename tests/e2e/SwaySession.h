#pragma once

#include "ClientInputDesktop.h"

#include <QTemporaryDir>

#include <memory>

// A headless sway session (wlroots): sway with one headless output and its XWayland, no
// desktop portal for keys. sway will not run as root: a root test runs it as the user
// "nobody", and the clients (the program, the chat, the tests' input) reach its socket by path
// and its X display by an access rule sway's own start adds. The seat's keyboard is a virtual
// one that lives as long as the session (a keyboard that goes away takes the focus with it);
// the pointer is the tests' virtual pointer.
class SwaySession : public ClientInputDesktop {
public:
    SwaySession();
    ~SwaySession() override;

    QProcessEnvironment Environment() const override;
    QString Name() const override { return QStringLiteral("sway"); }
    bool KeysThroughPortal() const override { return false; }
    bool AsksBeforeKeys() const override { return false; }

    // Presses `key` ("Escape", "ctrl+v", a letter) whatever has the focus.
    bool PressKey(const QString& window, const QString& key) const override;

private:
    bool StartCompositor();
    bool StartKeyboard();

    QTemporaryDir swayRuntime_;   // sway's XDG_RUNTIME_DIR, owned by the user sway runs as
    QTemporaryDir clientRuntime_; // the clients' XDG_RUNTIME_DIR
    QString waylandSocket_;       // by its path
    std::unique_ptr<QProcess> sway_;
    std::unique_ptr<QProcess> keyboard_;
};
