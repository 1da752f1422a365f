/*
 * Shows a small note that never takes the focus, placed under an anchor rectangle or above it and
 * kept on the screen. showBeside() starts a single-shot timer that hides the note; showWorking()
 * stops that timer and keeps a callback that the next press runs once. Both go through place(),
 * which sizes the window to the text plus padding, moves it, shows it and raises it; paintEvent()
 * then draws the background, border and text.
 */
#include "ui/BarNotice.h"

#include "platform/windowing/WindowSystem.h"
#include "ui/ScreenMetrics.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
constexpr int kPadding = 6;
constexpr int kGap = 2; // between the bar and the note
} // namespace

BarNotice::BarNotice(WindowSystem& windows) : text_(copiedText()) {
    windows.makeNonActivatingWindow(this, WindowRole::Popup);
    setWindowTitle(QStringLiteral("Jolvex notice"));
    setFont(barFont());
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(ShownMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

QString BarNotice::copiedText() {
    return tr("已复制到剪贴板，请按 Ctrl+V 粘贴。");
}

void BarNotice::showBeside(const QRect& anchor) {
    showBeside(anchor, copiedText());
}

void BarNotice::showBeside(const QRect& anchor, const QString& text) {
    // Clearing the callback makes showsWork() false for a plain note, and a press on it then only
    // hides it.
    onPress_ = nullptr;
    place(anchor, text);
    // A line more to read, a second more to read it.
    hideTimer_.start(ShownMs + 1000 * static_cast<int>(text_.count(u'\n')));
}

void BarNotice::showWorking(const QRect& anchor, const QString& text,
                            std::function<void()> onPress) {
    onPress_ = std::move(onPress);
    // Without this, a timer left running by an earlier showBeside would hide the work note midway.
    hideTimer_.stop();
    place(anchor, text);
}

void BarNotice::place(const QRect& anchor, const QString& text) {
    text_ = text;
    const QFontMetrics metrics(font());
    const QSize size = metrics.size(0, text_) + QSize(2 * kPadding, 2 * kPadding);
    const QRect screen = screenRect();
    QPoint at(anchor.left(), anchor.bottom() + 1 + kGap);
    // When the note would pass the screen's bottom, it goes above the anchor instead. For example,
    // with an anchor bottom of 1050, a 30-pixel note at 1053 would end at 1083, past a screen
    // ending at 1079, so it goes up to anchor.top() - 2 - 30.
    if (at.y() + size.height() > screen.bottom() + 1)
        at.setY(anchor.top() - kGap - size.height());
    // The std::max keeps the upper bound at least the lower one when the note is wider than the
    // screen; the note is then pinned to the screen's left edge.
    at.setX(std::clamp(at.x(), screen.left(),
                       std::max(screen.left(), screen.right() + 1 - size.width())));
    setGeometry(QRect(at, size));
    show();
    raise();
    update();
}

void BarNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), MenuBackColor);
    painter.setPen(MenuBorderColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding),
                     Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void BarNotice::mousePressEvent(QMouseEvent*) {
    // The callback is taken out before it runs, so a second press cannot run it again. A callback
    // that calls showWorking also keeps its new callback, since nothing clears onPress_ after the
    // call.
    const std::function<void()> onPress = std::exchange(onPress_, nullptr);
    hide();
    if (onPress)
        onPress();
}
