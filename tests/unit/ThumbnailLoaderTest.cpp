/*
 * Tests for ThumbnailLoader, which sits in front of a ThumbnailCache. thumbnail() returns an image
 * already in memory, or a null image while it queues the work on a background thread. When the
 * work finishes it emits ready with the path, and the image as the second argument. busy and
 * waitForIdle report queued or running work, and cancelPending drops requests that have not
 * started. The cache's counters of picture decodes and cache-file reads show whether work was
 * repeated or skipped.
 */
#include "thumbnails/ThumbnailLoader.h"

#include "FixturePictures.h"
#include "platform/FileSystem.h"
#include "support/TempTree.h"
#include "thumbnails/ThumbnailCache.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class ThumbnailLoading : public ::testing::Test {
protected:
    // The cache's memory and counters are reset so each test counts only its own decodes and
    // reads.
    void SetUp() override {
        cache.clearMemory();
        cache.resetCounters();
    }
    void TearDown() override {
        loader.waitForIdle();
        // Events are processed briefly after the worker stops, so queued signals are delivered
        // before the loader and cache are destroyed.
        QTest::qWait(20);
    }
    bool WaitIdle() {
        // Polls busy while running the event loop, which also delivers the ready signals to the
        // spy.
        return QTest::qWaitFor([&] { return !loader.busy(); }, 10000);
    }
    ThumbnailCache cache;
    // Declared after cache because it holds it; destruction runs in reverse, so the loader goes
    // first.
    ThumbnailLoader loader{cache};
    TempTree tree;
};

TEST_F(ThumbnailLoading, AMissingThumbnailIsMadeInTheBackgroundThenServedAtOnce) {
    ASSERT_TRUE(WriteJpeg(tree / "photo.jpg", TestPattern(QSize(800, 600))));
    QSignalSpy ready(&loader, &ThumbnailLoader::ready);
    EXPECT_TRUE(loader.thumbnail(tree / "photo.jpg").isNull());
    EXPECT_TRUE(loader.busy());
    // Asked again before its answer arrives: not made a second time. The worker may have
    // written the file meanwhile; then it is served from there.
    const QImage again = loader.thumbnail(tree / "photo.jpg");
    // A second request for the same path must not queue it again; if the worker has already
    // written the cache file, the image may come from there.
    EXPECT_TRUE(again.isNull() || again.size() == QSize(40, 30));
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready.first().first().toString(), tree / "photo.jpg");
    EXPECT_EQ(cache.counters().pictureDecodes, 1);
    // 800x600 scales to 40x30, keeping the 4:3 shape; the later 60x60 picture gives 40x40.
    EXPECT_EQ(loader.thumbnail(tree / "photo.jpg").size(), QSize(40, 30));
    // The cache file next to the picture takes the picture's write time.
    EXPECT_EQ(fileWriteTime(tree / "photo.jpg.thb"), fileWriteTime(tree / "photo.jpg"));
    EXPECT_EQ(cache.counters().pictureDecodes, 1);
}

TEST_F(ThumbnailLoading, AFailedPictureIsNotTriedAgainUntilItChanges) {
    tree.Write("bad.png", "not a png");
    QSignalSpy ready(&loader, &ThumbnailLoader::ready);
    EXPECT_TRUE(loader.thumbnail(tree / "bad.png").isNull());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ready.count(), 1);
    // Repeated paints of a picture that failed return null without queuing it again: busy stays
    // false and decodes stay at one.
    for (int paint = 0; paint < 5; ++paint)
        EXPECT_TRUE(loader.thumbnail(tree / "bad.png").isNull());
    EXPECT_FALSE(loader.busy());
    EXPECT_EQ(cache.counters().pictureDecodes, 1);

    ASSERT_TRUE(TestPattern(QSize(60, 60)).save(tree / "bad.png", "PNG"));
    // The write time is moved forward so the rewrite counts as a change even if it kept the old
    // time.
    ASSERT_TRUE(
        setFileWriteTime(tree / "bad.png", *fileWriteTime(tree / "bad.png") + 1'000'000'000));
    EXPECT_TRUE(loader.thumbnail(tree / "bad.png").isNull());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.thumbnail(tree / "bad.png").size(), QSize(40, 40));
}

TEST_F(ThumbnailLoading, CancelledRequestsAreDroppedBeforeTheyStart) {
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(WriteJpeg(tree / QString("p%1.jpg").arg(i), TestPattern(QSize(1600, 1200))));
    for (int i = 0; i < 12; ++i)
        loader.thumbnail(tree / QString("p%1.jpg").arg(i));
    // Twelve large pictures keep the worker busy, so some requests are still queued when this
    // drops them, and fewer than 12 are decoded.
    loader.cancelPending();
    ASSERT_TRUE(WaitIdle());
    EXPECT_LT(cache.counters().pictureDecodes, 12);
    // Asked again, the dropped ones are made.
    for (int i = 0; i < 12; ++i)
        loader.thumbnail(tree / QString("p%1.jpg").arg(i));
    ASSERT_TRUE(WaitIdle());
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(loader.thumbnail(tree / QString("p%1.jpg").arg(i)).isNull()) << i;
}
TEST_F(ThumbnailLoading, AskedAgainRightAfterACancelEveryThumbnailIsMadeAndAnnounced) {
    // A popup closed and opened again at once: every cell must still get its thumbnail.
    constexpr int kCount = 40;
    for (int i = 0; i < kCount; ++i)
        ASSERT_TRUE(WriteJpeg(tree / QString("p%1.jpg").arg(i), TestPattern(QSize(800, 600))));
    QSignalSpy ready(&loader, &ThumbnailLoader::ready);
    // Rounds 0 and 1 are cancelled right after they are queued; only round 2 runs to the end.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kCount; ++i)
            loader.thumbnail(tree / QString("p%1.jpg").arg(i));
        if (round < 2)
            loader.cancelPending();
    }
    ASSERT_TRUE(WaitIdle());
    QSet<QString> announced;
    // The first argument of each ready signal is the path; the set gathers every path that was
    // announced.
    for (const QList<QVariant>& signal : ready)
        announced.insert(signal.first().toString());
    for (int i = 0; i < kCount; ++i) {
        const QString path = tree / QString("p%1.jpg").arg(i);
        EXPECT_FALSE(loader.thumbnail(path).isNull()) << i;
        EXPECT_TRUE(announced.contains(path)) << i << ": its cell would never repaint";
    }
    // The bound allows each of the two cancels to cost one decode beyond one per picture.
    EXPECT_LE(cache.counters().pictureDecodes, kCount + 2)
        << "cancelled requests that had not started cost nothing";
}
} // namespace

// At 2x a cached thumbnail is a PNG of its own, a decode per cell: read on a worker, never on
// the thread that asks (the popup's), and never made again from the picture.
TEST(ScaledThumbnailLoading, ACachedScaledThumbnailIsReadInTheBackground) {
    TempTree tree;
    ASSERT_TRUE(WriteJpeg(tree / "photo.jpg", TestPattern(QSize(800, 600))));
    // The thumbnail side for a scale of 2.0, larger than the default thumbnail.
    const int side = thumbnailSideFor(2.0);
    {
        // The inner scope makes the scaled thumbnail file and destroys this cache, so the cache
        // below starts with nothing in memory.
        ThumbnailCache writer(ThumbnailCache::DefaultMemoryLimit, tree / "scaled");
        ASSERT_FALSE(writer.thumbnail(tree / "photo.jpg", side).isNull()); // the file is made
    }
    ThumbnailCache cache(ThumbnailCache::DefaultMemoryLimit, tree / "scaled");
    ThumbnailLoader loader(cache);
    QSignalSpy ready(&loader, &ThumbnailLoader::ready);
    EXPECT_TRUE(loader.thumbnail(tree / "photo.jpg", side).isNull()) << "not read at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loader.busy(); }, 10000));
    ASSERT_EQ(ready.count(), 1);
    // The image travels as the signal's second argument.
    const QImage thumbnail = ready.first().at(1).value<QImage>();
    EXPECT_EQ(thumbnail.width(), side);
    // One read of the cached file and no decode of the photo: the file alone served the request.
    EXPECT_EQ(cache.counters().cacheFileReads, 1);
    EXPECT_EQ(cache.counters().pictureDecodes, 0) << "read from its file, not made again";
    EXPECT_EQ(loader.thumbnail(tree / "photo.jpg", side).width(), side) << "then from memory";
    loader.waitForIdle();
}
