#pragma once

#include "ClientInputDesktop.h"
#include "PrivateSessionBus.h"

#include <QTemporaryDir>

#include <memory>

// A headless KDE Plasma session: KWin with a virtual output and its XWayland, a private session
// bus with the desktop portal (KDE's RemoteDesktop). Debian's kwin_wayland carries a file
// capability that a container may not grant; a copy of it in a temporary folder runs without.
// Input goes in through KWin's fake input, which KWin grants to the tests' input client by a
// desktop file of the session's own that names the client's program.
class KWinSession : public ClientInputDesktop {
public:
    KWinSession();
    ~KWinSession() override;

    QProcessEnvironment Environment() const override;
    QString Name() const override { return QStringLiteral("KDE Plasma (KWin)"); }
    bool KeysThroughPortal() const override { return true; }
    bool AsksBeforeKeys() const override { return false; }

    // Presses `key` ("Escape", "ctrl+v", a letter) whatever has the focus.
    bool PressKey(const QString& window, const QString& key) const override;

private:
    bool StartCompositor();
    // KWin's own folders (configuration, its service cache, the desktop file granting input).
    QProcessEnvironment CompositorEnvironment() const;

    QTemporaryDir runtime_; // XDG_RUNTIME_DIR: the bus, the Wayland socket
    QTemporaryDir home_;
    QTemporaryDir program_; // the copy of kwin_wayland
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<QProcess> kwin_;
};
