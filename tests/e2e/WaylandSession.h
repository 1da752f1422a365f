#pragma once

#include "PrivateSessionBus.h"
#include "WaylandDesktop.h"

#include <QTemporaryDir>

#include <memory>

// A headless GNOME Wayland session: a private session bus (with the desktop portal), mutter as
// the compositor with one virtual monitor, and its XWayland. Input goes in through mutter's own
// remote-desktop interface.
class WaylandSession : public WaylandDesktop {
public:
    WaylandSession();
    ~WaylandSession() override;

    QProcessEnvironment Environment() const override;
    QString Name() const override { return QStringLiteral("GNOME (mutter)"); }
    bool KeysThroughPortal() const override { return true; }
    bool AsksBeforeKeys() const override { return true; }

    // A key chord: every keysym pressed in order, then released in reverse.
    void Keys(const QList<quint32>& keysyms) const;
    // Presses `key` ("Tab", "Escape", "space", "ctrl+v", "alt+s") whatever has the focus.
    bool PressKey(const QString& window, const QString& key) const override;
    void MoveTo(const QPoint& at) const override;
    void Click(const QPoint& at, int button = 1) const override;
    void Drag(const QPoint& from, const QPoint& to) const override;
    void Button(bool pressed) const override;
    void Glide(const QPoint& from, const QPoint& to) const override;

    // The desktop portal's permission dialog (it takes the keyboard focus while open): turns
    // on "allow remote interaction" and shares, or cancels.
    void GrantPortalDialog() const override;
    void DeclinePortalDialog() const override;

private:
    bool StartCompositor();
    bool StartInput();
    void Call(const QString& method, const QList<QVariant>& arguments) const;

    QTemporaryDir runtime_; // XDG_RUNTIME_DIR: the bus, the Wayland socket, XWayland's cookie
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<QProcess> mutter_;
    QString inputSession_;
    QString xauthority_;
};
