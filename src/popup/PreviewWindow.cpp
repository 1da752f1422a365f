/*
 * Builds a window that never takes the focus and shows either wrapped text or a picture with a
 * strip of file name and size beneath it, then places it beside a screen point inside the work
 * area. The constructor nests border, background, text, picture and strip widgets, and realign
 * lays them all out from the window's current size, so every placement ends with it. Pictures
 * arrive either later through the loader, where requestPicture stores the caption and point that
 * the loaded signal then uses, or at once through loadPicture, after which the caller must call
 * placeForPicture. Hiding cancels any pending picture and clears both views, and while held,
 * showing is refused.
 */
#include "popup/PreviewWindow.h"

#include "base/NameCompare.h"
#include "picture/Picture.h"
#include "platform/FileSystem.h"
#include "platform/windowing/WindowSystem.h"
#include "popup/PreviewLoader.h"
#include "popup/PreviewPicture.h"
#include "popup/PreviewText.h"
#include "ui/MessageBox.h"
#include "ui/ScreenMetrics.h"
#include "ui/Theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cmath>

namespace {
// Content sits 2 pixels inside the background, which sits 1 pixel inside the window, so a
// 200-pixel-wide window leaves 194 pixels of content.
constexpr int kFrame = 3; // 1-pixel black frame and 2-pixel margin
constexpr int kStripHeight = 16;
constexpr int kGap = 8;
// Below the point the preview is asked for, or above it (past the entry it belongs to).
constexpr int kGapBelow = 12;
// How far above the point the window goes when it does not fit below, larger for pictures.
constexpr int kTextGapAbove = 34;
constexpr int kPictureGapAbove = 56;
// placeForPicture clamps the picture's longer side into this range, and pictureBox scales the
// largest by the screen's pixel ratio.
constexpr int kSmallestImageArea = 192;
constexpr int kLargestImageArea = 256;

// Sets the Window colour and black text, with auto-fill, so each layer paints its own solid
// background.
void fill(QWidget* widget, QColor colour) {
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(colours);
}
} // namespace

PreviewWindow::PreviewWindow(WindowSystem& windows) : windows_(windows) {
    // Unlike the popups the preview carries no window tag.
    windows_.makeNonActivatingWindow(this, WindowRole::Popup);
    setWindowTitle(QStringLiteral("Jolvex preview")); // never shown; lets tools find it
    setFont(popupFont());

    border_ = new QWidget(this);
    fill(border_, Qt::black);
    background_ = new QWidget(border_);
    fill(background_, PreviewBackColor);
    text_ = new PreviewText(background_);
    fill(text_, PreviewBackColor);
    picture_ = new PreviewPicture(background_);
    strip_ = new QWidget(background_);
    fill(strip_, PreviewBackColor);
    sizeLabel_ = new QLabel(strip_);
    nameLabel_ = new QLabel(strip_);
    // Plain text, so a file name is never read as markup.
    for (QLabel* label : {sizeLabel_, nameLabel_}) {
        label->setFont(popupFont());
        fill(label, PreviewBackColor);
        label->setTextFormat(Qt::PlainText);
    }
    sizeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nameLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The window starts in text mode (pictureMode_ is false), so the picture parts stay hidden
    // until placeForPicture.
    strip_->hide();
    picture_->hide();

    // Divides before multiplying: a 1920-pixel-wide work area gives (1920 / 9) * 4 = 852.
    resize((workAreaRect().width() / 9) * 4, (workAreaRect().height() / 9) * 4);
    realign();

    // setVisible checks loader_ before using it, since it can run while this is null.
    loader_ = std::make_unique<PreviewLoader>();
    // Caption and point come from the latest requestPicture, not from the one this result was
    // asked for; show() goes through setVisible, so a held preview stays hidden.
    connect(loader_.get(), &PreviewLoader::loaded, this,
            [this](const QString& path, const PicturePreview& picture) {
                showPicture(picture, path, requestedCaption_);
                placeForPicture(requestedAt_);
                show();
            });
    // A failure only reports the message and the window is not shown.
    connect(loader_.get(), &PreviewLoader::failed, this,
            [](const QString&, const QString& message) { showErrorReport(message); });
}

PreviewWindow::~PreviewWindow() = default;

QString PreviewWindow::sizeText() const {
    return sizeLabel_->text();
}

QString PreviewWindow::nameText() const {
    return nameLabel_->text();
}

QRect PreviewWindow::nameGeometry() const {
    return nameLabel_->geometry();
}

QRect PreviewWindow::sizeGeometry() const {
    return sizeLabel_->geometry();
}

int PreviewWindow::stripWidth() const {
    return strip_->width();
}

// For a 200x150 window in picture mode: content is (2,2) 194x144, the strip starts at y 2 + 144 -
// 16 = 130, and the picture gets 194x128. The size label takes its text's exact width at the
// strip's right, and the name gets the rest minus kGap, never below 0.
void PreviewWindow::realign() {
    border_->setGeometry(rect());
    background_->setGeometry(1, 1, width() - 2, height() - 2);
    const QRect content(2, 2, width() - 2 * kFrame, height() - 2 * kFrame);
    text_->setGeometry(content);
    // In text mode the strip and picture are hidden, so they are not laid out.
    if (!pictureMode_)
        return;
    strip_->setGeometry(content.x(), content.bottom() + 1 - kStripHeight, content.width(),
                        kStripHeight);
    picture_->setGeometry(content.x(), content.y(), content.width(),
                          content.height() - kStripHeight);
    const int sizeWidth = sizeLabel_->fontMetrics().horizontalAdvance(sizeLabel_->text());
    sizeLabel_->setGeometry(strip_->width() - sizeWidth, 0, sizeWidth, kStripHeight);
    const int nameWidth = std::max(0, strip_->width() - sizeWidth - kGap);
    nameLabel_->setGeometry(0, 0, nameWidth, kStripHeight);
    // Elides fullName_ rather than the label's current text, so laying out again after a resize
    // never elides an already shortened name.
    nameLabel_->setText(nameLabel_->fontMetrics().elidedText(fullName_, Qt::ElideRight, nameWidth));
}

// Only the size of the wrapped text matters, so the result is moved to the origin.
QRect PreviewWindow::textRect(int maxWidth, int maxHeight, const QString& text) const {
    const QFontMetrics metrics(text_->font());
    const QRect needed = metrics.boundingRect(QRect(0, 0, maxWidth, maxHeight),
                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                              toNativeLineBreaks(text));
    return QRect(0, 0, needed.width(), needed.height());
}

// The text is set before placeForText, because placing measures text_->text().
void PreviewWindow::showText(const QFont& font, const QString& text, QPoint at) {
    pictureMode_ = false;
    picture_->hide();
    strip_->hide();
    text_->show();
    text_->setFont(font);
    text_->setText(text);
    placeForText(at);
    show();
}

// Caps the text at 4/9 of the work area and adds the frame: 300x40 of text on a 1920x1080 area
// gives a 306x46 window.
void PreviewWindow::placeForText(QPoint at) {
    const QRect area = workAreaRect();
    const int maxWidth = (area.width() / 9) * 4;
    const int maxHeight = (area.height() / 9) * 4;
    const QRect needed = textRect(maxWidth, maxHeight, text_->text());
    const int width = std::min(needed.width(), maxWidth) + 2 * kFrame;
    const int height = std::min(needed.height(), maxHeight) + 2 * kFrame;
    placeNear(at, QSize(width, height), kTextGapAbove, true);
}

// With no screen at the point, the widget's own ratio is used; a ratio of 1.5 gives ceil(256 *
// 1.5) = 384.
QSize PreviewWindow::pictureBox(QPoint at) const {
    // Pictures are never drawn larger than this, in the device pixels of the screen the preview
    // will show on: decoding more would only cost memory, less would blur.
    const QScreen* screen = QGuiApplication::screenAt(at);
    const qreal ratio = screen ? screen->devicePixelRatio() : devicePixelRatioF();
    const int side = static_cast<int>(std::ceil(kLargestImageArea * ratio));
    return {side, side};
}

void PreviewWindow::requestPicture(const QString& path, const QString& caption, QPoint at) {
    requestedCaption_ = caption;
    requestedAt_ = at;
    loader_->request(path, pictureBox(at));
}

void PreviewWindow::waitForPicture() {
    loader_->waitForIdle();
}

// The old picture is cleared first, so if decoding throws, nothing stale remains; the window's
// centre stands in for the point that picks the screen.
void PreviewWindow::loadPicture(const QString& path, const QString& caption) {
    picture_->clear();
    showPicture(loadPicturePreview(path, pictureBox(geometry().center()), nullptr), path, caption);
}

// Whether it plays depends on the caption's extension, not the path's; the label gets the full
// name, and realign elides it later.
void PreviewWindow::showPicture(const PicturePreview& picture, const QString& path,
                                const QString& caption) {
    const bool animate = sameText(extractExtension(caption), QStringLiteral(".gif"));
    picture_->setPicture(picture, animate);
    fullName_ = nodeName(path);
    nameLabel_->setText(fullName_);
}

// A 100x60 picture is raised to side 192, making a 198x214 window; a 400x300 one is capped at 256,
// making 262x278; with no picture the side is 192 and the size text is empty. The size text is set
// before placeNear because realign measures it.
void PreviewWindow::placeForPicture(QPoint at) {
    pictureMode_ = true;
    text_->hide();
    picture_->show();
    strip_->show();
    const QSize picture = picture_->pictureSize();
    const int side = picture_->hasPicture()
                         ? std::clamp(std::max(picture.width(), picture.height()),
                                      kSmallestImageArea, kLargestImageArea)
                         : kSmallestImageArea;
    const int width = side + 2 * kFrame;
    const int height = side + 2 * kFrame + kStripHeight;
    sizeLabel_->setText(picture_->hasPicture()
                            ? QStringLiteral("%1*%2").arg(picture.width()).arg(picture.height())
                            : QString());
    placeNear(at, QSize(width, height), kPictureGapAbove, false);
}

// With a work area from x 0 and width 1920, a 198-wide window at x 1800 ends at 1998, past 1920,
// so it goes left of the point at 1602. Vertically it tries at.y + kGapBelow first.
void PreviewWindow::placeNear(QPoint at, QSize size, int gapAbove, bool mayTouchEdge) {
    const QRect area = workAreaRect();
    const int right = area.x() + area.width();   // just right of the work area
    const int bottom = area.y() + area.height(); // just below it
    auto fits = [mayTouchEdge](int end, int edge) {
        return mayTouchEdge ? end <= edge : end < edge;
    };
    const int left = fits(at.x() + size.width(), right) ? at.x() : at.x() - size.width();
    const int top = fits(at.y() + kGapBelow + size.height(), bottom)
                        ? at.y() + kGapBelow
                        : at.y() - gapAbove - size.height();
    setGeometry(QRect(QPoint(left, top), size));
    realign();
}

// A held preview refuses to show; hiding also stops a picture still being decoded.
void PreviewWindow::setVisible(bool visible) {
    if (visible && held_)
        return;
    // Hidden, the preview wants no picture any more, even one that is not shown yet.
    if (!visible && loader_)
        loader_->cancel();
    QWidget::setVisible(visible);
}

void PreviewWindow::setHeld(bool held) {
    held_ = held;
    if (held)
        hide();
}

// Raised to the top on every show, since other windows may have been raised in the meantime.
void PreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    windows_.raiseTopmost(this);
}

void PreviewWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    picture_->clear();
    text_->setText(QString());
}
