#pragma once

#include <QByteArray>
#include <QString>

// Pictures in formats the library does not keep (WebP, TIFF, ICO, ... whatever Qt's image
// plugins read), as browsers and file managers hand them over. They come in as PNG.

// The picture in `bytes` (or in the file at `path`) encoded as PNG, its first frame for an
// animation. Empty when it is no picture Qt's plugins read (told by the content, never by a
// name), when decoding it would take more than MaxDecodedPixels, and for the kinds the library
// keeps as they are (BMP, JPEG, GIF, PNG).
QByteArray foreignPictureAsPng(const QByteArray& bytes);
QByteArray foreignPictureFileAsPng(const QString& path);

// Whether `extension` (".webp") names a picture format of Qt's plugins or of the library's
// own kinds: a name that comes in with it changes it rather than keeping it before ".png".
bool isPictureFormatExtension(const QString& extension);
