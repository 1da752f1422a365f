/*
 * Builds a fixed-size about box with every widget at an absolute position: the program title in
 * large bold type, a clickable home page and mail address, a QQ number that looks like a link but
 * opens nothing, and a default OK button that accepts the dialog.
 */
#include "app/AboutDialog.h"

#include "ui/Theme.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
// A label that opens `url` when clicked.
class LinkLabel : public QLabel {
public:
    // Every instance shows blue text; only a valid URL gets the hand cursor and opens on a press,
    // so an empty QUrl, as for the QQ number, gives a label that does nothing.
    LinkLabel(const QString& text, const QUrl& url, QWidget* parent)
        : QLabel(text, parent), url_(url) {
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, Qt::blue);
        setPalette(colours);
        if (url_.isValid())
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        if (url_.isValid())
            QDesktopServices::openUrl(url_);
    }

private:
    QUrl url_;
};
} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("关于 Jolvex"));
    setFont(barFont());
    constexpr int kBorder = 8;
    // 324 by 208 pixels: a 308 by 192 area inside the 8-pixel border that place adds, so the title
    // asked at (24, 18) lands at (32, 26).
    setFixedSize(308 + 2 * kBorder, 192 + 2 * kBorder);
    auto place = [](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(kBorder + left, kBorder + top, width, height);
    };

    auto* name = new QLabel(tr("%1 正式版").arg(programTitle()), this);
    QFont big = barFont();
    big.setPixelSize(24);
    big.setBold(true);
    name->setFont(big);
    place(name, 24, 18, 266, 24);

    const QString home = QString::fromLatin1(HomePage);
    const QString mail = QString::fromLatin1(EMail);
    place(new QLabel(tr("主页："), this), 32, 64, 48, 12);
    place(new LinkLabel(home, QUrl(home), this), 84, 64, 160, 12);
    place(new QLabel(tr("邮箱："), this), 32, 92, 48, 12);
    place(new LinkLabel(mail, QUrl(QStringLiteral("mailto:") + mail), this), 84, 92, 120, 12);
    place(new QLabel(tr("ＱＱ："), this), 32, 120, 48, 12);
    place(new LinkLabel(QString::fromLatin1(QqNumber), QUrl(), this), 84, 120, 60, 12);

    auto* ok = new QPushButton(tr("确定"), this);
    place(ok, 224, 164, 81, 25);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
