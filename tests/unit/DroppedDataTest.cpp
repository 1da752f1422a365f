#include "popup/DroppedData.h"

#include "FixturePictures.h"
#include "picture/Picture.h"
#include "support/TempTree.h"

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {
QByteArray AnimatedGif() {
    TempTree made;
    EXPECT_TRUE(WriteGif(made / "m.gif", MovingSquareGif(QSize(24, 24), 3)));
    return made.Read("m.gif");
}

bool WriteFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

// What Firefox offers for a picture on a page: its address, the image encoded afresh as PNG,
// and the direct save of the picture's own file.
QMimeData* FirefoxLikeDrag(const QByteArray& directSaveAnswer) {
    auto* mime = new QMimeData;
    mime->setUrls({QUrl("http://127.0.0.1:8080/media/dance.gif")});
    mime->setData("image/png", EncodedPicture(TestPattern(QSize(24, 24)), "PNG"));
    mime->setData("image/gif", {}); // listed, but empty
    mime->setData("XdndDirectSave0", directSaveAnswer);
    return mime;
}

// Reads the drop, then waits for the source's file as the popup does: on the event loop.
DroppedData DropAndWait(const QMimeData& drag, const DirectSaveOffer& offer, int boundMs = 3000,
                        const std::function<void(const QString& path)>& whileWaiting = {}) {
    const DroppedData read = readDroppedData(drag, offer);
    if (read.savingPath.isEmpty())
        return read;
    if (whileWaiting)
        whileWaiting(read.savingPath);
    std::optional<DroppedData> saved;
    QEventLoop loop;
    waitForSavedPicture(read, &loop, [&](const DroppedData& data) {
        saved = data;
        loop.quit();
    }, boundMs);
    if (!saved)
        loop.exec();
    return *saved;
}

TEST(DroppedData, TheSourceSavesThePicturesOwnFileWhereAsked) {
    const QByteArray gif = AnimatedGif();
    std::unique_ptr<QMimeData> drag(FirefoxLikeDrag("S"));
    QString askedFor;
    const DroppedData data = DropAndWait(*drag, [&](const QString& path) {
        askedFor = path;
        return WriteFile(path, gif, QIODevice::WriteOnly);
    });
    EXPECT_EQ(data.pictureBytes, gif) << "the GIF's own bytes, not the PNG";
    EXPECT_EQ(data.pictureAddress, "http://127.0.0.1:8080/media/dance.gif");
    ASSERT_FALSE(askedFor.isEmpty());
    EXPECT_FALSE(QFile::exists(askedFor)) << "the temporary folder is gone";
}

// The source answers before it has written the file, and writes it after the drop has
// returned: half a file is never taken, and the drop itself waits for nothing.
TEST(DroppedData, AFileStillBeingWrittenIsWaitedForAfterTheDrop) {
    const QByteArray gif = AnimatedGif();
    std::unique_ptr<QMimeData> drag(FirefoxLikeDrag("S"));
    const auto writeHalf = [&](const QString& path) {
        return WriteFile(path, gif.left(gif.size() / 2), QIODevice::WriteOnly);
    };
    const DroppedData atTheDrop = readDroppedData(*drag, writeHalf);
    EXPECT_FALSE(atTheDrop.savingPath.isEmpty()) << "the drop waited for the file";
    const DroppedData data =
        DropAndWait(*drag, writeHalf, 3000, [&](const QString& path) {
            // The rest comes a few looks later.
            QTimer::singleShot(150, [path, rest = gif.mid(gif.size() / 2)] {
                WriteFile(path, rest, QIODevice::Append);
            });
        });
    EXPECT_EQ(data.pictureBytes, gif);
}

// A source that said it saves the file but leaves it half written: the picture comes as the
// browser encoded it, once the wait is over.
TEST(DroppedData, AFileThatNeverEndsGivesTheEncodedPicture) {
    const QByteArray gif = AnimatedGif();
    std::unique_ptr<QMimeData> drag(FirefoxLikeDrag("S"));
    const DroppedData data = DropAndWait(
        *drag,
        [&](const QString& path) {
            return WriteFile(path, gif.left(gif.size() / 2), QIODevice::WriteOnly);
        },
        200);
    EXPECT_EQ(data.pictureBytes, EncodedPicture(TestPattern(QSize(24, 24)), "PNG"));
    EXPECT_TRUE(data.savingPath.isEmpty());
}

// Without the direct save, or when the source says it failed, the picture comes as the
// browser encoded it.
TEST(DroppedData, WithoutADirectSaveTheEncodedPictureIsTaken) {
    const QByteArray png = EncodedPicture(TestPattern(QSize(24, 24)), "PNG");
    const struct {
        const char* answer;
        bool offered;
        const char* what;
    } cases[] = {
        {"S", false, "the source offers no save"},
        {"E", true, "the source failed"},
        {"F", true, "the source asks for another way"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QMimeData> drag(FirefoxLikeDrag(c.answer));
        const DroppedData data = readDroppedData(*drag, [&](const QString&) { return c.offered; });
        EXPECT_EQ(data.pictureBytes, png) << c.what;
    }
    std::unique_ptr<QMimeData> drag(FirefoxLikeDrag("S"));
    EXPECT_EQ(readDroppedData(*drag).pictureBytes, png) << "no way to ask";
}

// Chromium's untyped bytes are the picture's file already: no save is asked for.
TEST(DroppedData, OwnBytesOfferedAsDataNeedNoSave) {
    const QByteArray gif = AnimatedGif();
    QMimeData drag;
    drag.setData("XdndDirectSave0", "S");
    drag.setData("application/octet-stream", gif);
    bool asked = false;
    const DroppedData data = readDroppedData(drag, [&](const QString&) { return asked = true; });
    EXPECT_EQ(data.pictureBytes, gif);
    EXPECT_FALSE(asked);
}

// WebP, as browsers often serve it: Firefox saves the file itself, Chromium offers its bytes.
// Either way it comes as PNG of the same picture, at once.
TEST(DroppedData, AWebpPictureComesAsPng) {
    const QImage picture = TestPattern(QSize(30, 20));
    const QByteArray webp = EncodedPicture(picture, "WEBP");
    ASSERT_FALSE(webp.isEmpty()) << "Qt's WebP plugin (qt6-image-formats-plugins) is missing";

    std::unique_ptr<QMimeData> firefox(FirefoxLikeDrag("S")); // its image/png is 24x24
    const DroppedData saved = DropAndWait(
        *firefox, [&](const QString& path) { return WriteFile(path, webp, QIODevice::WriteOnly); });
    QMimeData chromium;
    chromium.setData("application/octet-stream", webp);
    const DroppedData offered = readDroppedData(chromium);

    for (const DroppedData& data : {saved, offered}) {
        EXPECT_EQ(pictureKindOfBytes(data.pictureBytes), PictureKind::Png);
        const QImage image = QImage::fromData(data.pictureBytes, "PNG");
        EXPECT_EQ(image.size(), QSize(30, 20)) << "the WebP's own picture";
    }
}

// A picture inside a link: the drag's address is the link's, and the picture is named after
// its own address, wherever the browser gives it.
TEST(DroppedData, ALinkedPictureHasItsOwnAddress) {
    const QByteArray png = EncodedPicture(TestPattern(QSize(8, 8)), "PNG");
    const QString html = R"(<a href="http://h/elsewhere"><img alt="x" src="http://h/m/link.png?a=1&amp;b=2"></a>)";
    const struct {
        const char* what;
        QStringList urls;
        QString mozUrl;
        QString html;
        QByteArray promise;
        QString address;
    } cases[] = {
        {"Chromium: the link, and the page fragment", {"http://h/elsewhere"}, "", html, "",
         "http://h/m/link.png?a=1&b=2"},
        {"Firefox: its own link format and the file's promise", {"http://h/elsewhere"},
         "http://h/elsewhere\nTitle", html, "http://h/m/promised.png", "http://h/m/promised.png"},
        {"a relative source, taken from the link", {"http://h/dir/elsewhere"}, "",
         R"(<a href="x"><img src="../m/rel.png"></a>)", "", "http://h/m/rel.png"},
        {"a picture without a link", {"http://h/m/plain.png"}, "",
         R"(<img src="http://h/m/plain.png">)", "", "http://h/m/plain.png"},
        {"an address only", {"http://h/m/only.png"}, "", "", "", "http://h/m/only.png"},
    };
    for (const auto& c : cases) {
        QMimeData drag;
        QList<QUrl> urls;
        for (const QString& url : c.urls)
            urls << QUrl(url);
        drag.setUrls(urls);
        if (!c.mozUrl.isEmpty())
            drag.setData("text/x-moz-url",
                         QByteArray(reinterpret_cast<const char*>(c.mozUrl.utf16()),
                                    c.mozUrl.size() * 2));
        if (!c.html.isEmpty())
            drag.setHtml(c.html);
        if (!c.promise.isEmpty())
            drag.setData("application/x-moz-file-promise-url", c.promise);
        drag.setData("image/png", png);
        EXPECT_EQ(readDroppedData(drag).pictureAddress, c.address) << c.what;
    }
}

TEST(PictureContent, WholeFilesByTheirEnds) {
    const QByteArray gif = AnimatedGif();
    const QByteArray png = EncodedPicture(TestPattern(QSize(8, 8)), "PNG");
    const QByteArray jpeg = EncodedPicture(TestPattern(QSize(8, 8)), "JPEG");
    const QByteArray bmp = encodeBmp(TestPattern(QSize(8, 8)));
    QByteArray bmpWithoutSize = bmp;
    bmpWithoutSize.replace(2, 4, QByteArray(4, '\0'));
    const struct {
        QByteArray bytes;
        bool whole;
        const char* what;
    } cases[] = {
        {gif, true, "GIF"},
        {gif.chopped(1), false, "GIF without its trailer"},
        {png, true, "PNG"},
        {png.chopped(4), false, "PNG cut in its IEND chunk"},
        {jpeg, true, "JPEG"},
        {jpeg.chopped(2), false, "JPEG without its end marker"},
        {bmp, true, "BMP"},
        {bmp.chopped(10), false, "BMP shorter than it says"},
        {bmpWithoutSize, true, "BMP that states no size"},
        {"not a picture", false, "no picture"},
        {"", false, "nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureBytesEndWhole(c.bytes), c.whole) << c.what;
}
} // namespace
