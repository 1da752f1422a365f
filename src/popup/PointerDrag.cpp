#include "popup/PointerDrag.h"

#include "platform/windowing/WindowSystem.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QMouseEvent>

namespace {
constexpr int kButtonWatchMs = 200;
// Looks without a pointer event in between before a drag whose button is up ends by itself.
constexpr int kQuietChecksBeforeEnd = 2;
} // namespace

PointerDrag::PointerDrag(WindowSystem& windows) : windows_(windows) {
    setObjectName(QString::fromLatin1(ObjectName));
    windows_.makeNonActivatingWindow(this, WindowRole::Popup);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Off the screen: never the window under the pointer, but viewable, as a grab needs.
    setGeometry(-40, -40, 1, 1);
    buttonWatch_.setInterval(kButtonWatchMs);
    connect(&buttonWatch_, &QTimer::timeout, this, [this] {
        if (windows_.leftOrRightButtonDown()) {
            quietChecks_ = 0;
            return;
        }
        if (++quietChecks_ >= kQuietChecksBeforeEnd)
            drop(windows_.cursorPos());
    });
}

bool PointerDrag::run(const QMimeData& data, const QPixmap& picture) {
    data_ = &data;
    pictureCursor_ = QCursor(picture, 0, 0);
    show();
    setCursor(Qt::ForbiddenCursor);
    grabMouse();
    buttonWatch_.start();
    follow(windows_.cursorPos());
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    buttonWatch_.stop();
    releaseMouse();
    hide();
    return dropped_;
}

void PointerDrag::mouseMoveEvent(QMouseEvent* event) {
    quietChecks_ = 0;
    follow(event->globalPosition().toPoint());
}

void PointerDrag::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        drop(event->globalPosition().toPoint());
}

void PointerDrag::follow(QPoint global) {
    if (!loop_)
        return;
    const bool took = targetTakes_;
    QWidget* under = QApplication::widgetAt(global);
    if (under && under->window() == this)
        under = nullptr;
    while (under && !under->acceptDrops())
        under = under->parentWidget();
    if (under != target_) {
        leaveTarget();
        target_ = under;
        if (target_) {
            QDragEnterEvent enter(target_->mapFromGlobal(global), Qt::MoveAction, data_,
                                  Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target_, &enter);
            // A widget that ignores the enter (a bar label, which only opens its popup) takes
            // no moves and no drop.
            if (target_ && !enter.isAccepted())
                target_ = nullptr;
        }
    }
    targetTakes_ = false;
    if (target_) {
        QDragMoveEvent move(target_->mapFromGlobal(global), Qt::MoveAction, data_, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target_, &move);
        targetTakes_ = target_ && move.isAccepted();
    }
    if (targetTakes_ != took) // a cursor is a request to the window system: only on a change
        setCursor(targetTakes_ ? pictureCursor_ : QCursor(Qt::ForbiddenCursor));
}

void PointerDrag::leaveTarget() {
    if (!target_)
        return;
    QDragLeaveEvent leave;
    QApplication::sendEvent(target_, &leave);
    target_ = nullptr;
    targetTakes_ = false;
}

void PointerDrag::drop(QPoint global) {
    if (!loop_)
        return;
    follow(global);
    if (target_ && targetTakes_) {
        QDropEvent dropped(target_->mapFromGlobal(global), Qt::MoveAction, data_, Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(target_, &dropped);
        dropped_ = dropped.isAccepted();
        target_ = nullptr;
    } else {
        leaveTarget();
    }
    loop_->quit();
}
