/*
 * Shows the program's modal message boxes. showMessageBox picks the icon and buttons from the
 * kind, runs the box's nested event loop, and turns the pressed button into an answer.
 * reportErrorLater queues the same error box on qApp, so it opens only after the handler running
 * now has returned.
 */
#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

MessageAnswer showMessageBox(const QString& text, MessageKind kind, const QString& caption) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (kind == MessageKind::Error)
        icon = QMessageBox::Critical;
    else if (kind == MessageKind::Question)
        icon = QMessageBox::Question;
    const bool yesNo = kind == MessageKind::Question;
    QMessageBox box(icon, caption, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint); // above the topmost bar and popups
    const int answer = box.exec();
    // Only a Question box has Yes and No, so any other kind answers Ok however the box was closed.
    if (!yesNo)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

bool modalWindowsOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

void showErrorReport(const QString& message) {
    showMessageBox(message, MessageKind::Error);
}

void reportErrorLater(const QString& message) {
    QMetaObject::invokeMethod(
        qApp, [message] { showErrorReport(message); }, Qt::QueuedConnection);
}
