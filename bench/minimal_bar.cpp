// The yardstick for the start-up figure: the least a Qt program does to show a frameless,
// always-on-top bar of a few labels, started the same way as the program.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget bar(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    bar.setWindowTitle(QStringLiteral("Jolvex 1.3"));
    auto* row = new QHBoxLayout(&bar);
    for (const char* caption : {"系统", "表情", "文字"})
        row->addWidget(new QLabel(QString::fromUtf8(caption)));
    bar.show();
    return application.exec();
}
