#include "ui/BarNotice.h"
#include "platform/windowing/Platform.h"
#include "ui/ScreenMetrics.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
// The note sits just below the bar, or just above it when the bar is at the bottom, and never
// leaves the screen sideways.
TEST(BarNotice, SitsBesideTheBarOnTheScreen) {
    const std::unique_ptr<Platform> platform = createNativePlatform();
    BarNotice notice(platform->windows());
    const QRect screen = screenRect();
    struct Case {
        const char* name;
        QRect bar;
    };
    const Case cases[] = {
        {"top", QRect(screen.left() + 300, screen.top(), 90, 26)},
        {"bottom", QRect(screen.left() + 300, screen.bottom() - 25, 90, 26)},
        {"right edge", QRect(screen.right() - 60, screen.top() + 100, 60, 26)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notice.showBeside(c.bar);
        const QRect shown = notice.geometry();
        EXPECT_TRUE(notice.isVisible());
        EXPECT_TRUE(screen.contains(shown));
        EXPECT_FALSE(shown.intersects(c.bar));
        EXPECT_LE(std::min(std::abs(shown.top() - c.bar.bottom()),
                           std::abs(c.bar.top() - shown.bottom())),
                  4);
        notice.hide();
    }
}

// Work under way: a press on its note stops the work; a note shown after it is a plain one
// again, which a press only hides.
TEST(BarNotice, APressOnAWorkingNoteStopsTheWork) {
    const std::unique_ptr<Platform> platform = createNativePlatform();
    BarNotice notice(platform->windows());
    const QRect bar(screenRect().left() + 300, screenRect().top(), 90, 26);
    int stops = 0;
    notice.showWorking(bar, QStringLiteral("正在添加到 \"表情\"：40%"), [&] { ++stops; });
    EXPECT_TRUE(notice.isVisible());
    QTest::mousePress(&notice, Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(notice.isVisible());

    notice.showWorking(bar, QStringLiteral("正在添加"), [&] { ++stops; });
    notice.showBeside(bar, QStringLiteral("已添加"));
    QTest::mousePress(&notice, Qt::LeftButton);
    EXPECT_EQ(stops, 1) << "the plain note stops nothing";
}
} // namespace
