/*
 * Holds the Qt-only pieces that every backend shares: the window flags of a window that never
 * takes the focus, a window tag kept as a Qt property, the file list as raw text/uri-list data,
 * and a timer-driven poller that turns sampled button state into press callbacks.
 */
#include "platform/windowing/QtWindowing.h"

#include <QMimeData>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace {
// Tag setter and getter use the same property name.
const char* const kTagQtProperty = "jolvexWindowTag";
}

void applyNonActivatingFlags(QWidget* window, WindowRole role) {
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    // Bar becomes a Qt::Tool window, which the window manager still places; Popup becomes a
    // Qt::ToolTip, which is shown exactly where it is put.
    flags |= role == WindowRole::Bar ? Qt::Tool : Qt::ToolTip;
    // setWindowFlags replaces every flag at once, which is why this runs before the first show.
    window->setWindowFlags(flags);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    window->setFocusPolicy(Qt::NoFocus);
}

void storeTagProperty(QWidget* window, std::uint32_t tag) {
    window->setProperty(kTagQtProperty, tag);
}

std::uint32_t tagProperty(const QWidget* window) {
    // A null widget gives 0, and so does a widget without the property, since an invalid QVariant
    // converts to 0.
    return window ? window->property(kTagQtProperty).toUInt() : 0;
}

void addUriList(QMimeData* data, const QString& path) {
    data->setData(QStringLiteral("text/uri-list"),
                  QUrl::fromLocalFile(path).toEncoded() + QByteArrayLiteral("\r\n"));
}

ButtonPressPoller::ButtonPressPoller(std::function<bool()> buttonDown)
    : buttonDown_(std::move(buttonDown)) {
    timer_.setInterval(10);
    // Fires only when the state goes from up to down, so a button held across many ticks counts as
    // one press.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const bool down = buttonDown_();
        if (down && !wasDown_ && onPress_)
            onPress_();
        wasDown_ = down;
    });
}

void ButtonPressPoller::watch(std::function<void()> onPress) {
    onPress_ = std::move(onPress);
    // Takes the current state as the starting point, so a button that is already down when
    // watching begins is not reported as a press.
    wasDown_ = buttonDown_();
    // The timer runs only while there is a callback to call.
    if (onPress_)
        timer_.start();
    else
        timer_.stop();
}
