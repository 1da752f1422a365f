#include "popup/DroppedData.h"

#include "picture/ForeignPicture.h"
#include "picture/Picture.h"
#include "platform/Logging.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {
// Formats that carry the picture's own file: a GIF (so that an animation stays one), and the
// untyped bytes Chromium offers with an image drag, taken only when they are a picture.
const QStringList& ownFileFormats() {
    static const QStringList formats = {"image/gif", "application/octet-stream"};
    return formats;
}

// Formats a browser may fill from the image it shows, encoded afresh (Firefox does): those
// that keep every pixel first.
const QStringList& encodedFormats() {
    static const QStringList formats = {"image/png", "image/webp", "image/bmp", "image/jpeg"};
    return formats;
}

const QString kDirectSave = QStringLiteral("XdndDirectSave0");
constexpr int kDirectSavePollMs = 20;

// The bytes of a picture as the library keeps it: a picture of its own kinds as it is, one of
// another format that Qt's plugins read (WebP) as PNG; empty for anything else.
QByteArray keptPicture(const QByteArray& bytes) {
    return pictureKindOfBytes(bytes) != PictureKind::None ? bytes : foreignPictureAsPng(bytes);
}

// keptPicture of a file that may still be written: a picture of the library's kinds only once
// it ends as such a file ends.
QByteArray keptWholePicture(const QByteArray& bytes) {
    if (pictureKindOfBytes(bytes) != PictureKind::None && !pictureBytesEndWhole(bytes))
        return {};
    return keptPicture(bytes);
}

// The data of the first format that holds a picture.
QByteArray firstPictureIn(const QMimeData& mime, const QStringList& formats) {
    // Only formats the source lists: asking a drag's source for another one costs a round
    // trip to it for nothing.
    for (const QString& format : formats) {
        if (!mime.hasFormat(format))
            continue;
        if (QByteArray kept = keptPicture(mime.data(format)); !kept.isEmpty())
            return kept;
    }
    return {};
}

// Asks the source to save the picture's own file into a temporary folder outside the library;
// true when it said it does.
bool askForDirectSave(const QMimeData& mime, const DirectSaveOffer& offerDirectSave,
                      DroppedData& data) {
    if (!offerDirectSave || !mime.formats().contains(kDirectSave))
        return false;
    auto folder = std::make_shared<const QTemporaryDir>();
    const QString path = folder->filePath(QStringLiteral("picture"));
    if (!folder->isValid() || !offerDirectSave(path))
        return false;
    // "S": saved (or being saved); "E" and "F": not.
    if (mime.data(kDirectSave) != "S")
        return false;
    data.savingPath = path;
    data.savingFolder = std::move(folder);
    return true;
}

// Looks at a file being saved every few milliseconds, and deletes itself when done: the source
// answers before it writes the file, at its own pace.
class SavedPictureWait : public QObject {
public:
    SavedPictureWait(DroppedData data, std::function<void(const DroppedData&)> done, int boundMs)
        : data_(std::move(data)), done_(std::move(done)), boundMs_(boundMs) {
        connect(&looks_, &QTimer::timeout, this, &SavedPictureWait::look);
        waited_.start();
        looks_.start(kDirectSavePollMs);
        look(); // a file already saved is taken at the second look
    }

private:
    void look() {
        QFile file(data_.savingPath);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (!bytes.isEmpty() && bytes == previous_) {
            if (QByteArray kept = keptWholePicture(bytes); !kept.isEmpty()) {
                qCInfo(lcFiles) << "the drag's source saved its file in" << waited_.elapsed()
                                << "ms";
                data_.pictureBytes = std::move(kept);
                finish();
                return;
            }
        }
        previous_ = bytes;
        if (waited_.elapsed() >= boundMs_) {
            qCInfo(lcFiles) << "the drag's source did not save a whole picture in" << boundMs_
                            << "ms";
            finish();
        }
    }
    void finish() {
        looks_.stop();
        data_.savingPath.clear();
        data_.savingFolder.reset(); // the temporary folder goes with its last copy
        done_(data_);
        deleteLater();
    }

    DroppedData data_;
    std::function<void(const DroppedData&)> done_;
    const int boundMs_;
    QTimer looks_;
    QElapsedTimer waited_;
    QByteArray previous_;
};

// Firefox's own text formats: UTF-16 across X11, UTF-8 where it hands them over in-process.
QString mozillaText(const QByteArray& bytes) {
    if (!bytes.contains('\0'))
        return QString::fromUtf8(bytes);
    QStringDecoder utf16(QStringDecoder::Utf16LE);
    return QString(utf16.decode(bytes)).remove(QChar(u'\0'));
}

// Firefox's own link format: the address, then the title on the next line.
QString mozillaAddress(const QMimeData& mime) {
    const QByteArray bytes = mime.data(QStringLiteral("text/x-moz-url"));
    if (bytes.isEmpty())
        return {};
    return mozillaText(bytes).section(u'\n', 0, 0).trimmed();
}

// The first <img src="..."> of a page fragment, as written there.
QString imageAddressInHtml(const QString& html) {
    static const QRegularExpression source(
        QStringLiteral(R"(<img\b[^>]*\bsrc\s*=\s*["']([^"']+)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    return source.match(html).captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The first address the drag lists that is not a local file (for a linked picture: the link).
QString firstRemoteAddress(const QMimeData& mime) {
    if (const QString moz = mozillaAddress(mime); !moz.isEmpty())
        return moz;
    for (const QUrl& url : mime.urls())
        if (!url.isLocalFile())
            return url.toString();
    return {};
}

// The picture's own address. A picture inside a link carries the link as the drag's address;
// the picture's own is in Firefox's promise of the file, or in the page fragment's <img>
// (taken relative to the link when it is relative).
QString pictureAddress(const QMimeData& mime) {
    const QString promise = QStringLiteral("application/x-moz-file-promise-url");
    if (mime.hasFormat(promise)) // asked for only when listed: each ask is a round trip
        if (const QString promised = mozillaText(mime.data(promise)).trimmed(); !promised.isEmpty())
            return promised;
    const QString listed = firstRemoteAddress(mime);
    if (const QString image = imageAddressInHtml(mime.html()); !image.isEmpty())
        return QUrl(listed).resolved(QUrl(image)).toString();
    return listed;
}
} // namespace

bool mayCarryDroppedData(const QMimeData& mime) {
    if (mime.hasUrls() || mime.hasImage())
        return true;
    for (const QString& format : mime.formats())
        if (format.startsWith(u"image/") || format == u"application/octet-stream")
            return true;
    return false;
}

DroppedData readDroppedData(const QMimeData& mime, const DirectSaveOffer& offerDirectSave) {
    DroppedData data;
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile())
            data.files << url.toLocalFile();
    if (!data.files.isEmpty())
        return data;

    data.pictureAddress = pictureAddress(mime);
    data.pictureBytes = firstPictureIn(mime, ownFileFormats());
    if (data.pictureBytes.isEmpty())
        askForDirectSave(mime, offerDirectSave, data);
    // Also beside a file being saved: the drag's formats can be read only now.
    if (data.pictureBytes.isEmpty())
        data.pictureBytes = firstPictureIn(mime, encodedFormats());
    if (!data.pictureBytes.isEmpty())
        return data;
    // Only the image as the browser decoded it: kept as PNG.
    if (mime.hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime.imageData());
        QBuffer buffer(&data.pictureBytes);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG"))
            data.pictureBytes.clear();
    }
    return data;
}

void waitForSavedPicture(const DroppedData& data, const QObject* context,
                         std::function<void(const DroppedData& saved)> done, int boundMs) {
    QPointer<const QObject> guard(context);
    new SavedPictureWait(
        data,
        [guard, hadContext = context != nullptr, done = std::move(done)](const DroppedData& saved) {
            if (!hadContext || guard)
                done(saved);
        },
        boundMs);
}
