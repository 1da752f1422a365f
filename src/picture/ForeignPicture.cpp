/*
 * Converts pictures in formats the library does not keep to PNG through Qt's image readers, from
 * memory or from a file. Both entry points turn away empty input and the library's own kinds, then
 * share asPng, which checks the size before it decodes.
 */
#include "picture/ForeignPicture.h"

#include "picture/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace {
QByteArray asPng(QIODevice* device) {
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    // A format that states no size is held to the same budget by Qt's allocation limit.
    reader.setAllocationLimit(int(MaxDecodedPixels * 4 / (1024 * 1024)));
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    // A header that states its size is turned away before decoding; the product is taken in 64
    // bits, so width times height cannot overflow.
    if (size.isValid() && qint64(size.width()) * size.height() > MaxDecodedPixels)
        return {};
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer output(&png);
    output.open(QIODevice::WriteOnly);
    if (!image.save(&output, "PNG"))
        return {};
    return png;
}

bool isLibraryKind(const QByteArray& firstBytes) {
    return pictureKindOfBytes(firstBytes) != PictureKind::None;
}
} // namespace

QByteArray foreignPictureAsPng(const QByteArray& bytes) {
    if (bytes.isEmpty() || isLibraryKind(bytes))
        return {};
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    return asPng(&input);
}

QByteArray foreignPictureFileAsPng(const QString& path) {
    QFile file(path);
    // Only the first 32 bytes are peeked, so the reader still starts at the beginning of the file.
    if (!file.open(QIODevice::ReadOnly) || isLibraryKind(file.peek(32)))
        return {};
    return asPng(&file);
}

bool isPictureFormatExtension(const QString& extension) {
    if (!extension.startsWith(u'.'))
        return false;
    if (pictureKindOf(extension) != PictureKind::None)
        return true;
    // The dot is dropped and the rest is lowercased to match Qt's format names: ".WebP" checks
    // "webp".
    return QImageReader::supportedImageFormats().contains(extension.mid(1).toLower().toLatin1());
}
