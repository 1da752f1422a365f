/*
 * Tests how outside files, folders and browser bytes come into a library folder. copyIntoFolder
 * takes dropped paths, the folder's LibraryNode and the child to go in front of, and
 * addPictureFile does the same for bytes with a suggested name. copyFilesInto copies only, and
 * listCopiedEntries then records the copies in Order.ini, so a copy can run off the GUI thread and
 * be listed later. The fixture fills 表情 with two equal PNGs and loads it as a node, so that Child
 * can find a drop target by caption. The checks cover the report's added, refused, error and
 * stopped fields, the bytes on disk and the lines of Order.ini.
 */
#include "library/CopyIn.h"
#include "library/EntryName.h"

#include "FixturePictures.h"
#include "base/TextCodec.h"
#include "library/FolderScan.h"
#include "library/LibraryNode.h"
#include "picture/Picture.h"
#include "platform/FileSystem.h"
#include "support/TempTree.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>

#include <gtest/gtest.h>

namespace {
// Each test starts from a library whose folder 表情 holds a.png and b.png, plus an empty outside
// tree to drop from.
class CopyIn : public ::testing::Test {
protected:
    void SetUp() override {
        // The PNG is encoded once, and the byte comparisons below check copies against these exact
        // bytes.
        png = EncodedPicture(TestPattern(QSize(30, 20)), "PNG");
        library.Write("表情/a.png", png);
        library.Write("表情/b.png", png);
        Rescan();
    }
    // Replacing the unique_ptr destroys the old node, so any pointer taken earlier with Child is
    // invalid after a Rescan; call it after every change made on disk before looking the folder up
    // again.
    void Rescan() {
        folder = std::make_unique<LibraryNode>(QString(), library / "表情", NodeKind::Folder);
        loadFolderItems(folder.get());
    }
    // Gives nullptr when no child has that caption; tests pass nullptr as the target when the
    // copies should go at the end of the order.
    LibraryNode* Child(const QString& caption) const {
        for (int i = 0; i < folder->childCount(); ++i)
            if (folder->child(i)->caption() == caption)
                return folder->child(i);
        return nullptr;
    }
    // Reads Order.ini, the file that keeps the folder's order, one entry name per line.
    QStringList Order() const { return readTextLines(library / "表情/Order.ini"); }

    TempTree library;
    TempTree outside;
    QByteArray png;
    std::unique_ptr<LibraryNode> folder;
};

// Pictures by their content, snippets by their name; the rest refused; the sources untouched.
TEST_F(CopyIn, PicturesAndSnippetsComeInWhereTheyWereDropped) {
    outside.Write("photo.png", png);
    // Holds PNG bytes under a .jpg name, so it is judged by content and comes in renamed to .png.
    outside.Write("really a png.jpg", png);
    outside.Write("note.txt", "晚安");
    // Neither this file nor fake.gif starts like a picture of any kind, and neither has a
    // snippet's .txt extension, so both are refused.
    outside.Write("program.exe", "MZ not a picture");
    outside.Write("fake.gif", "GIF? no");
    // The modification time is kept so the test can show that copying only read the source.
    const QDateTime before = QFileInfo(outside / "photo.png").lastModified();
    const CopyInReport report =
        copyIntoFolder({outside / "photo.png", outside / "really a png.jpg", outside / "note.txt",
                        outside / "program.exe", outside / "fake.gif"},
                       folder.get(), Child("b.png"));
    EXPECT_FALSE(report.error);
    EXPECT_EQ(report.added, QStringList({"photo.png", "really a png.png", "note.txt"}));
    EXPECT_EQ(report.refused, QStringList({"program.exe", "fake.gif"}));
    EXPECT_EQ(library.Read("表情/really a png.png"), png) << "the bytes as they were";
    EXPECT_EQ(library.Read("表情/note.txt"), QString("晚安").toUtf8());
    EXPECT_EQ(Order(),
              QStringList({"a.png", "photo.png", "really a png.png", "note.txt", "b.png"}));
    EXPECT_EQ(outside.Names(), QStringList({"fake.gif", "note.txt", "photo.png", "program.exe",
                                            "really a png.jpg"}));
    EXPECT_EQ(QFileInfo(outside / "photo.png").lastModified(), before);
    // No temporary file whose name contains "incoming" may be left beside the copies.
    EXPECT_FALSE(library.Names("表情").join(' ').contains("incoming")) << "nothing left aside";
}

TEST_F(CopyIn, ATakenNameGetsANumberAndNothingIsOverwritten) {
    const QByteArray other = EncodedPicture(TestPattern(QSize(8, 8)), "PNG");
    outside.Write("a.png", other);
    // Both sources are named a.png, so the first gets "a (2).png" and the second the next free
    // number, "a (3).png".
    outside.Write("sub/a.png", other);
    const CopyInReport report =
        copyIntoFolder({outside / "a.png", outside / "sub/a.png"}, folder.get(), nullptr);
    EXPECT_EQ(report.added, QStringList({"a (2).png", "a (3).png"}));
    EXPECT_EQ(library.Read("表情/a.png"), png) << "the picture already there is kept";
    EXPECT_EQ(library.Read("表情/a (2).png"), other);
    EXPECT_EQ(Order(), QStringList({"a.png", "b.png", "a (2).png", "a (3).png"})) << "at the end";
}

// Names from outside become names the library can list, order and give a thumbnail to.
TEST_F(CopyIn, NamesFromOutsideAreMadeUsable) {
    // Each 长 takes 3 bytes in UTF-8, so 83 of them make 249 bytes, and 253 with ".png".
    const QString longStem = QString::fromUtf8("长").repeated(83); // 249 bytes
    outside.Write(QString::fromUtf8("换\n行.png"), png);
    outside.Write(".hidden.png", png);
    outside.Write(longStem + ".png", png);
    outside.Write(longStem + ".txt", "text");
    outside.Write(QString::fromUtf8("旧.thb"), png);
    const CopyInReport report =
        copyIntoFolder({outside / QString::fromUtf8("换\n行.png"), outside / ".hidden.png",
                        outside / (longStem + ".png"), outside / (longStem + ".txt"),
                        outside / QString::fromUtf8("旧.thb")},
                       folder.get(), nullptr);
    EXPECT_FALSE(report.error);
    // The expected stem keeps only whole 3-byte characters, so that the stem and a 4-byte
    // extension fit within LongestMadeNameBytes.
    const QString shortStem = QString::fromUtf8("长").repeated((LongestMadeNameBytes - 4) / 3);
    // The newline becomes a space, the leading dot is dropped, and .thb has .png added after it
    // because the file's content is a PNG.
    EXPECT_EQ(report.added,
              QStringList({QString::fromUtf8("换 行.png"), "hidden.png", shortStem + ".png",
                           shortStem + ".txt", QString::fromUtf8("旧.thb.png")}));
    for (const QString& name : report.added) {
        EXPECT_EQ(library.Read("表情/" + name).isEmpty(), false) << name.toStdString();
        EXPECT_EQ(entryNameProblem(name), NameProblem::None) << name.toStdString();
    }
    Rescan();
    // The two starting pictures and all five copies are listed after a reload.
    EXPECT_EQ(folder->childCount(), 2 + 5) << "every one is listed";
}

// WebP (and whatever else Qt's plugins read) comes in as PNG, named without its old extension.
TEST_F(CopyIn, AWebpPictureComesInAsPng) {
    const QByteArray webp = EncodedPicture(TestPattern(QSize(30, 20)), "WEBP");
    // EncodedPicture gives empty bytes when Qt cannot write the format, so the test stops here
    // instead of failing further on.
    ASSERT_FALSE(webp.isEmpty()) << "Qt's WebP plugin (qt6-image-formats-plugins) is missing";
    outside.Write("photo.webp", webp);
    const CopyInReport fromFile = copyIntoFolder({outside / "photo.webp"}, folder.get(), nullptr);
    EXPECT_EQ(fromFile.added, QStringList{"photo.png"});
    const CopyInReport fromPage = addPictureFile(webp, "yel.webp", folder.get(), nullptr);
    EXPECT_EQ(fromPage.added, QStringList{"yel.png"});
    for (const char* name : {"表情/photo.png", "表情/yel.png"}) {
        const QByteArray bytes = library.Read(name);
        EXPECT_EQ(pictureKindOfBytes(bytes), PictureKind::Png) << name;
        EXPECT_EQ(QImage::fromData(bytes).size(), QSize(30, 20)) << name;
    }
    EXPECT_EQ(outside.Read("photo.webp"), webp) << "the original is only read";
}

TEST_F(CopyIn, FoldersComeWithThePicturesAndSnippetsInside) {
    outside.Write("trip/day1/x.png", png);
    outside.Write("trip/readme.txt", "hello");
    outside.Write("trip/video.mp4", "not a picture");
    // A symbolic link inside a dropped folder is refused by its own name, as video.mp4 is by its
    // content.
    ASSERT_TRUE(QFile::link(outside / "trip/readme.txt", outside / "trip/link.txt"));
    // A folder called trip already in the library makes the dropped one come in as "trip (2)".
    library.MakeFolder("表情/trip");
    Rescan();
    const CopyInReport report = copyIntoFolder({outside / "trip"}, folder.get(), nullptr);
    EXPECT_FALSE(report.error);
    EXPECT_EQ(report.added, QStringList({"trip (2)"}));
    EXPECT_EQ(report.refused, QStringList({"link.txt", "video.mp4"}));
    // Only accepted entries are copied, and the folder day1 keeps its place in the tree.
    EXPECT_EQ(library.Names("表情/trip (2)"), QStringList({"day1", "readme.txt"}));
    EXPECT_EQ(library.Read("表情/trip (2)/day1/x.png"), png);
}

// A folder of the library dropped into itself, or into a folder inside it, would copy its own
// copy without end.
TEST_F(CopyIn, AFolderIsNeverCopiedIntoItself) {
    library.Write("表情/inner/y.png", png);
    Rescan();
    // The dropped folder is the target itself, and below it is the target's parent; either way it
    // is refused by name and nothing is copied.
    EXPECT_EQ(copyIntoFolder({library / "表情"}, folder.get(), nullptr).refused,
              QStringList({"表情"}));
    auto inner = std::make_unique<LibraryNode>(QString(), library / "表情/inner", NodeKind::Folder);
    loadFolderItems(inner.get());
    EXPECT_EQ(copyIntoFolder({library / "表情"}, inner.get(), nullptr).refused,
              QStringList({"表情"}));
    EXPECT_EQ(library.Names("表情/inner"), QStringList({"y.png"}));
}

TEST_F(CopyIn, AReadOnlyFolderIsReportedAndKeepsWhatItHad) {
    outside.Write("photo.png", png);
    // Read-only is undone before any assertion, because an ASSERT that fails returns early and
    // would leave the folder locked for the temporary tree's removal.
    library.SetReadOnly("表情", true);
    const CopyInReport report = copyIntoFolder({outside / "photo.png"}, folder.get(), nullptr);
    library.SetReadOnly("表情", false);
    ASSERT_TRUE(report.error);
    EXPECT_EQ(report.error->problem(), FileProblem::ReadOnlyFolder);
    // The error names the file the copy would have made, not the source.
    EXPECT_EQ(report.error->path(), library / "表情/photo.png");
    EXPECT_TRUE(report.added.isEmpty());
    EXPECT_EQ(library.Names("表情"), QStringList({"a.png", "b.png"}));
}

TEST_F(CopyIn, PictureBytesFromABrowserKeepTheirKind) {
    // The GIF is made in a temporary tree that the lambda removes on return, leaving only its
    // bytes.
    const QByteArray gif = [] {
        TempTree made;
        EXPECT_TRUE(WriteGif(made / "m.gif", MovingSquareGif(QSize(20, 20), 3)));
        return made.Read("m.gif");
    }();
    // The name says PNG but the bytes are a GIF, so the extension follows the bytes; dropped on
    // a.png, the picture goes first in the order.
    const CopyInReport report = addPictureFile(gif, "dance.png", folder.get(), Child("a.png"));
    EXPECT_EQ(report.added, QStringList({"dance.gif"})) << "a GIF stays a GIF";
    EXPECT_EQ(library.Read("表情/dance.gif"), gif);
    EXPECT_EQ(Order(), QStringList({"dance.gif", "a.png", "b.png"}));
    EXPECT_EQ(addPictureFile("<html>", "page.png", folder.get(), nullptr).refused,
              QStringList({"page.png"}));
    // A name without an extension gets the one its bytes call for.
    EXPECT_EQ(addPictureFile(png, "photo", folder.get(), nullptr).added,
              QStringList({"photo.png"}));
}

TEST(DroppedPictureName, FromTheUrlWhenUsable) {
    // A fixed time makes the fallback name predictable, for example "图片 2026-12-11 080509" for
    // 08:05:09.
    const QDateTime now(QDate(2026, 12, 11), QTime(8, 5, 9));
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://example.com/img/cat.gif?size=2", "cat.gif"},
        {"https://example.com/img/%E7%8C%AB.png", "猫.png"},
        {"https://example.com/", "图片 2026-12-11 080509"},
        {"https://example.com/a/..", "图片 2026-12-11 080509"},
        {"https://example.com/a/%2E%2E", "图片 2026-12-11 080509"},
        {"https://example.com/a/x%2Fy.png", "图片 2026-12-11 080509"},
        {"https://example.com/a/.hidden.png", "图片 2026-12-11 080509"},
        {"data:image/png;base64,iVBORw0KGgo=", "图片 2026-12-11 080509"},
        {"", "图片 2026-12-11 080509"},
    };
    // The last part of the URL's path is used, percent-decoded and without the query; an empty
    // part, "..", an encoded slash, a hidden name, a data URL or an empty URL all fall back to the
    // name made from the time.
    for (const auto& c : cases)
        EXPECT_EQ(droppedPictureName(c.url, now), QString::fromUtf8(c.name)) << c.url;
}

TEST(PictureContent, KindByTheFirstBytes) {
    EXPECT_EQ(pictureKindOfBytes(EncodedPicture(TestPattern(QSize(4, 4)), "PNG")),
              PictureKind::Png);
    EXPECT_EQ(pictureKindOfBytes(EncodedPicture(TestPattern(QSize(4, 4)), "JPEG")),
              PictureKind::Jpeg);
    EXPECT_EQ(pictureKindOfBytes(encodeBmp(TestPattern(QSize(4, 4)))), PictureKind::Bmp);
    EXPECT_EQ(pictureKindOfBytes("GIF89a...."), PictureKind::Gif);
    // The two bytes "BM" alone do not make a BMP; the header after them must be there too.
    EXPECT_EQ(pictureKindOfBytes("BM but no header at all"), PictureKind::None);
    EXPECT_EQ(pictureKindOfBytes(""), PictureKind::None);
    EXPECT_EQ(pictureKindOfBytes("\x89PNG"), PictureKind::None) << "cut short";
}
} // namespace

// A copy off the GUI thread: a big file goes in chunks (the progress says how far, of how
// much), and a stop ends it after the chunk under way: the file being copied leaves nothing
// behind, the ones before stay, and Order.ini lists those where they were dropped.
namespace {
// The padding bytes follow a whole PNG, so the start of the file still shows a picture while the
// size reaches whatever the test asks; size must be at least png.size().
QByteArray BigPicture(const QByteArray& png, qsizetype size) {
    // A PNG's bytes, then padding: a picture by its first bytes, big enough for many chunks.
    QByteArray bytes = png;
    bytes.append(size - png.size(), '\x5a');
    return bytes;
}
} // namespace

TEST_F(CopyIn, ABigFileGoesInChunksAndAStopKeepsWhatCameBefore) {
    outside.Write("first.png", png);
    // 6 << 20 is 6 MiB, enough to need several chunks.
    outside.Write("big.png", BigPicture(png, 6 << 20));
    outside.Write("after.png", png);
    const QStringList sources{outside / "first.png", outside / "big.png", outside / "after.png"};

    QList<qint64> told;
    qint64 totalTold = 0;
    CopyInControl watch;
    // copied counts across all the files of the call, while total is the sum of their sizes, as
    // the check of totalTold shows.
    watch.progress = [&](qint64 copied, qint64 total) {
        told << copied;
        totalTold = total;
    };
    QDir().mkpath(outside / "copy-whole");
    const CopyInReport whole = copyFilesInto(sources, outside / "copy-whole", watch);
    EXPECT_FALSE(whole.error);
    EXPECT_EQ(whole.added, QStringList({"first.png", "big.png", "after.png"}));
    EXPECT_EQ(outside.Read("copy-whole/big.png"), outside.Read("big.png"));
    EXPECT_EQ(totalTold, 2 * png.size() + (6 << 20));
    EXPECT_GE(told.size(), 6) << "one report a chunk at least";
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

    std::atomic<bool> stop{false};
    CopyInControl stopping;
    stopping.stop = &stop;
    stopping.progress = [&](qint64 copied, qint64) {
        // copied exceeds one PNG's size only once first.png is done and big.png has begun, so the
        // stop arrives in the middle of big.png.
        if (copied > png.size()) // within the big file
            stop = true;
    };
    CopyInReport stopped = copyFilesInto(sources, library / "表情", stopping);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.error);
    EXPECT_EQ(stopped.added, QStringList({"first.png"}));
    // The copy call alone does not list anything; this call writes Order.ini and puts first.png in
    // front of b.png.
    listCopiedEntries(library / "表情", "b.png", stopped);
    EXPECT_FALSE(stopped.error);
    EXPECT_EQ(Order(), QStringList({"a.png", "first.png", "b.png"}));
    EXPECT_EQ(library.Names("表情"), QStringList({"Order.ini", "a.png", "b.png", "first.png"}))
        << "no part of big.png, under its name or aside";
}

// The entries listed go in front of the one named, also after other changes to the folder
// meanwhile; a name gone meanwhile puts them at the end.
TEST_F(CopyIn, CopiedEntriesAreListedInTheFolderAsItIsNow) {
    outside.Write("n.png", png);
    CopyInReport report = copyFilesInto({outside / "n.png"}, library / "表情");
    // c.png appears after the copy and before the listing, and Order.ini keeps it after the
    // existing entries.
    library.Write("表情/c.png", png); // came meanwhile
    listCopiedEntries(library / "表情", "b.png", report);
    EXPECT_EQ(Order(), QStringList({"a.png", "n.png", "b.png", "c.png"}));

    report = copyFilesInto({outside / "n.png"}, library / "表情");
    // gone.png is not in the folder, so the new copy, numbered because n.png is taken, goes at the
    // end.
    listCopiedEntries(library / "表情", "gone.png", report);
    EXPECT_EQ(Order(), QStringList({"a.png", "n.png", "b.png", "c.png", "n (2).png"}));
}
