/*
 * Reads a QMimeData's text, image and URI list once, at construction, and then answers requests by
 * MIME type. mimeTypes lists the forms to offer, and bytesFor returns the bytes for one of them.
 * The image is encoded to PNG only on its first request, and that encoding is reused afterwards.
 */
#include "platform/windowing/wayland/ClipboardForms.h"

#include <QBuffer>
#include <QMimeData>

namespace {
const QStringList kTextTypes = {QStringLiteral("text/plain;charset=utf-8"),
                                QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING"),
                                QStringLiteral("STRING"), QStringLiteral("TEXT")};
const QString kPng = QStringLiteral("image/png");
const QString kUriList = QStringLiteral("text/uri-list");
} // namespace

QByteArray pngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Text is stored as UTF-8 whatever its source, so every name in kTextTypes serves the same bytes.
ClipboardForms::ClipboardForms(const QMimeData& data) {
    hasText_ = data.hasText();
    if (hasText_)
        text_ = data.text().toUtf8();
    if (data.hasImage())
        image_ = qvariant_cast<QImage>(data.imageData());
    if (data.hasFormat(kUriList))
        uriList_ = data.data(kUriList);
}

QStringList ClipboardForms::mimeTypes() const {
    QStringList types;
    if (hasText_)
        types += kTextTypes;
    if (!image_.isNull())
        types += kPng;
    if (!uriList_.isEmpty())
        types += kUriList;
    return types;
}

QByteArray ClipboardForms::bytesFor(const QString& mimeType) {
    if (hasText_ && kTextTypes.contains(mimeType))
        return text_;
    // An empty URI list is not offered by mimeTypes, and here it yields empty bytes like any other
    // unoffered type.
    if (mimeType == kUriList)
        return uriList_;
    // png_ caches the encoding, and emptiness is the cache test, so an image that encodes to
    // nothing is encoded again on each request.
    if (mimeType == kPng && !image_.isNull()) {
        if (png_.isEmpty())
            png_ = pngBytes(image_);
        return png_;
    }
    return {};
}
