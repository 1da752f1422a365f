#include "ClientInputDesktop.h"

#include <QThread>

ClientInputDesktop::~ClientInputDesktop() {
    if (input_)
        input_->closeWriteChannel();
    StopProcess(input_.get());
}

bool ClientInputDesktop::StartInputClient() {
    input_ = std::make_unique<QProcess>();
    input_->setProcessEnvironment(Environment());
    input_->setProcessChannelMode(QProcess::SeparateChannels);
    input_->start(QStringLiteral(JOLVEX_WAYLAND_INPUT_BINARY),
                  {QString::number(screenWidth), QString::number(screenHeight)});
    if (!input_->waitForStarted(10000))
        return false;
    if (!WaitUntil([&] { return input_->canReadLine() || input_->waitForReadyRead(10); }, 10000) ||
        input_->readLine().trimmed() != "ready") {
        qWarning("the tests' input client did not start: %s",
                 input_->readAllStandardError().constData());
        return false;
    }
    return true;
}

bool ClientInputDesktop::Input(const QString& command) const {
    input_->write((command + "\n").toUtf8());
    if (!input_->waitForBytesWritten(5000))
        return false;
    const bool answered =
        WaitUntil([&] { return input_->canReadLine() || input_->waitForReadyRead(10); }, 10000);
    return answered && input_->readLine().trimmed() == "done";
}

void ClientInputDesktop::MoveTo(const QPoint& at) const {
    pointerAt_ = at;
    Input(QString("move %1 %2").arg(at.x()).arg(at.y()));
}

void ClientInputDesktop::Button(bool pressed) const {
    Input(QString("button %1").arg(pressed ? 1 : 0));
}

void ClientInputDesktop::Click(const QPoint& at, int button) const {
    // A hand's pointer crosses the screen in many small moves; a single jump can leave XWayland
    // with the window the pointer was over before.
    const QPoint from = pointerAt_;
    for (int i = 1; i < 4; ++i)
        MoveTo(from + (at - from) * i / 4);
    // and moves on a little inside its target before it presses. (On sway, a press that comes
    // with the very motion that entered an X window right after a popup closed is lost in
    // XWayland.)
    MoveTo(at + QPoint(1, 0));
    MoveTo(at);
    // XWayland learns of a pointer that enters one of its windows a moment after the compositor:
    // a press sent at once may reach the X window under the old place. Over a native window the
    // X pointer stays where it left, and the short bound passes.
    const QString expected = QString("x:%1 y:%2 ").arg(at.x()).arg(at.y());
    WaitUntil([&] { return XDo({"getmouselocation"}).startsWith(expected); }, 300);
    const QString which = button == 3 ? QStringLiteral(" 3") : QString();
    Input("button 1" + which);
    Input("button 0" + which);
}

void ClientInputDesktop::Drag(const QPoint& from, const QPoint& to) const {
    MoveTo(from);
    Button(true);
    Glide(from, to);
    Button(false);
}

void ClientInputDesktop::Glide(const QPoint& from, const QPoint& to) const {
    // A hand's pace, not a wait for a result: each step already waits until the compositor has
    // taken it. Without the pace, a drag that crosses a bar label in one burst of moves left
    // the popup on the old label on KWin (2 of 4 runs).
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        MoveTo(from + (to - from) * i / steps);
        QThread::msleep(30);
    }
}
