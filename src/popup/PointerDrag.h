#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class WindowSystem;
class QEventLoop;
class QMimeData;

// A drag of a popup entry that stays within the program's own windows, without the desktop's
// drag and drop: a small window of its own holds the pointer for the drag's length and tells
// the window under the pointer with the drag events Qt sends for the desktop's drag and drop
// (enter, move, leave, drop), so that the popups and the bar's labels take both alike. A
// Wayland compositor never takes such a drag over, as it takes over the X drag and drop.
class PointerDrag : public QWidget {
    Q_OBJECT
public:
    explicit PointerDrag(WindowSystem& windows);

    // Drags `data` with `picture` on the pointer until the button comes up, then drops it on
    // the window under the pointer if that window took the last move. Runs a nested event
    // loop: whatever happens meanwhile, the caller looks again at what it holds. True when
    // dropped on a window that took it.
    bool run(const QMimeData& data, const QPixmap& picture);

    // The object name tests find the window by while a drag runs.
    static constexpr auto ObjectName = "jolvex-pointer-drag";

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The pointer is at the screen point `global`: the window under it is told.
    void follow(QPoint global);
    void leaveTarget();
    void drop(QPoint global);

    WindowSystem& windows_;
    const QMimeData* data_ = nullptr;
    QCursor pictureCursor_;
    QPointer<QWidget> target_; // the drop-taking widget under the pointer
    bool targetTakes_ = false; // it took the last move
    bool dropped_ = false;
    QEventLoop* loop_ = nullptr;
    // A release that never reaches this window (another program took the pointer) must not
    // leave the drag running: the buttons are looked at now and then.
    QTimer buttonWatch_;
    int quietChecks_ = 0;
};
