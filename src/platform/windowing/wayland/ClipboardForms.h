#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

class QMimeData;

// The picture as PNG, the form every clipboard of this program offers it in.
QByteArray pngBytes(const QImage& image);

// What the program puts on the clipboard, in the forms a Wayland client asks for by MIME
// type: text as UTF-8 (under the names GTK, Qt and X programs use), a picture as PNG (made on
// the first request), a file list as text/uri-list.
class ClipboardForms {
public:
    explicit ClipboardForms(const QMimeData& data);

    QStringList mimeTypes() const;
    // The bytes for `mimeType`; empty for a type not offered.
    QByteArray bytesFor(const QString& mimeType);

private:
    QByteArray text_;
    bool hasText_ = false;
    QImage image_;
    QByteArray png_;
    QByteArray uriList_;
};
