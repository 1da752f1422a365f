#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class WindowSystem;

// A short note beside the bar: a picture or snippet went onto the clipboard but the program
// could not press Ctrl+V itself (a Wayland desktop without the permission), or what a drop from
// another program left out, or how far a long copy has come. Never takes the focus; goes by
// itself after a few seconds (longer for a longer text; a copy's note when the copy ends), at a
// press on it, or when the next popup opens.
class BarNotice : public QWidget {
    Q_OBJECT

public:
    static constexpr int ShownMs = 4000;

    explicit BarNotice(WindowSystem& windows);

    // Shows the note below `anchor` (the bar), or above it at the bottom of the screen: the
    // clipboard's note, or `text` (lines).
    void showBeside(const QRect& anchor);
    void showBeside(const QRect& anchor, const QString& text);
    // Shows `text` about work under way until the next showBeside or hide; a press on the note
    // calls `onPress` (to stop the work) and hides it.
    void showWorking(const QRect& anchor, const QString& text, std::function<void()> onPress);
    const QString& text() const { return text_; }
    // Whether the note shown now is about work under way (showWorking).
    bool showsWork() const { return isVisible() && onPress_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static QString copiedText();
    void place(const QRect& anchor, const QString& text);

    QString text_;
    QTimer hideTimer_;
    std::function<void()> onPress_; // while work is under way
};
