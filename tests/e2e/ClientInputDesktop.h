#pragma once

#include "WaylandDesktop.h"

#include <QProcess>

#include <memory>

// A Wayland desktop whose pointer (and on KWin keys) the tests drive through a Wayland client
// of their own (jolvex_test_wayland_input): wlroots' virtual pointer, KWin's fake input. The
// subclass starts the compositor, then StartInputClient().
class ClientInputDesktop : public WaylandDesktop {
public:
    ~ClientInputDesktop() override;

    void MoveTo(const QPoint& at) const override;
    void Click(const QPoint& at, int button = 1) const override;
    void Drag(const QPoint& from, const QPoint& to) const override;
    void Button(bool pressed) const override;
    void Glide(const QPoint& from, const QPoint& to) const override;

protected:
    bool StartInputClient();
    // Sends one command ("move X Y", "button 1", "key CODE 1") and waits until the compositor
    // handled it.
    bool Input(const QString& command) const;

private:
    std::unique_ptr<QProcess> input_;
    mutable QPoint pointerAt_; // where the last move left the pointer
};
