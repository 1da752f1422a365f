/*
 * Tests for RecentList, a list of paths, newest first, kept in a file that starts with a
 * "jolvex-recent 1" line. add moves a path to the front without duplicates, trims the list to
 * Capacity and saves it. load reads the file back and skips lines it cannot use. pathMoved
 * rewrites paths under a moved folder, and dropMissing removes paths that no longer exist and
 * saves. A failed save throws FileError but leaves the list in memory changed.
 */
#include "library/RecentList.h"
#include "platform/FileSystem.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
TEST(RecentList, NewestFirstEachOnceAtMostForty) {
    TempTree tree;
    RecentList recent(tree / "config/recent.txt");
    // After p0 to p44 the list runs p44 down to p5, and p0 to p4 have fallen off. Adding p40 again
    // moves it to the front, giving p40, p44, p43 and so on, still 40 entries.
    for (int i = 0; i < 45; ++i)
        recent.add(tree / QString("p%1.gif").arg(i));
    recent.add(tree / "p40.gif");
    ASSERT_EQ(recent.paths().size(), RecentList::Capacity);
    EXPECT_EQ(recent.paths().first(), tree / "p40.gif");
    EXPECT_EQ(recent.paths()[1], tree / "p44.gif");
    EXPECT_EQ(recent.paths().count(tree / "p40.gif"), 1);
    EXPECT_FALSE(recent.paths().contains(tree / "p4.gif")) << "the oldest went";

    // A second instance on the same file stands in for the next start; what load reads back must
    // equal what add saved.
    RecentList again(tree / "config/recent.txt"); // the next start
    again.load();
    EXPECT_EQ(again.paths(), recent.paths());
    EXPECT_TRUE(tree.Read("config/recent.txt").startsWith("jolvex-recent 1\n"));
}

TEST(RecentList, ADamagedOrForeignFileReadsAsEmpty) {
    TempTree tree;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"another program's", "[Recent]\n/a/b.gif\n"},
        {"binary", QByteArray("\x00\x01\x02", 3)},
    };
    // A missing header, or no content at all, makes the whole file read as empty rather than as an
    // error.
    for (const auto& c : cases) {
        tree.Write("recent.txt", c.bytes);
        RecentList recent(tree / "recent.txt");
        recent.load();
        EXPECT_TRUE(recent.paths().isEmpty()) << c.what;
    }
    // A relative line is dropped and a repeated path is kept once.
    tree.Write("recent.txt", "jolvex-recent 1\nrelative.gif\n/a/x.gif\n/a/x.gif\n");
    RecentList recent(tree / "recent.txt");
    recent.load();
    EXPECT_EQ(recent.paths(), QStringList{"/a/x.gif"})
        << "relative and repeated lines are left out";
    RecentList missing(tree / "none.txt");
    missing.load();
    EXPECT_TRUE(missing.paths().isEmpty());
}

// One line that is not UTF-8 (a name from an old archive) costs that line only, and the next
// save keeps the others.
TEST(RecentList, ALineThatIsNotUtf8IsSkippedAndTheRestKept) {
    TempTree tree;
    QByteArray bytes = "jolvex-recent 1\n";
    QStringList good;
    // 39 good paths plus one bad line after the eleventh. After the later add the list holds 40
    // entries, exactly Capacity, so none of the good ones is trimmed.
    for (int i = 0; i < 39; ++i) {
        good << QString("/a/%1.gif").arg(i);
        bytes += good.last().toUtf8() + '\n';
        if (i == 10)
            bytes += QByteArray("/a/\xff\xfe.gif\n");
    }
    tree.Write("recent.txt", bytes);
    RecentList recent(tree / "recent.txt");
    recent.load();
    EXPECT_EQ(recent.paths(), good);
    recent.add("/a/new.gif");
    RecentList again(tree / "recent.txt");
    again.load();
    EXPECT_EQ(again.paths(), QStringList{"/a/new.gif"} + good);
}

TEST(RecentList, GoneFilesDropOutAndMovedOnesFollow) {
    TempTree tree;
    tree.Write("a/x.gif", "x");
    tree.Write("a/sub/y.txt", "y");
    tree.Write("b/z.png", "z");
    RecentList recent(tree / "recent.txt");
    recent.add(tree / "b/z.png");
    recent.add(tree / "a/sub/y.txt");
    recent.add(tree / "a/x.gif");
    // A path holding a newline cannot be stored in a line-based file, so it never enters the list.
    recent.add(tree / "a/x\n.gif"); // not kept

    recent.pathMoved(tree / "a/sub", tree / "c/sub");
    // Matching is by whole path component: the prefix "b/z" does not move "b/z.png".
    recent.pathMoved(tree / "b/z", tree / "elsewhere"); // "b/z" is not "b/z.png"
    EXPECT_EQ(recent.paths(),
              (QStringList{tree / "a/x.gif", tree / "c/sub/y.txt", tree / "b/z.png"}));

    QFile::remove(tree / "a/x.gif");
    // x.gif was deleted, and c/sub/y.txt exists only in the list, since nothing on disk moved.
    // Both drop out, leaving z.png.
    EXPECT_EQ(recent.dropMissing(), QStringList{tree / "b/z.png"}) << "c/sub/y.txt is not there";
    RecentList again(tree / "recent.txt");
    again.load();
    EXPECT_EQ(again.paths(), QStringList{tree / "b/z.png"}) << "what dropped out was saved";

    // clear also saves, so a fresh load of the file finds nothing.
    recent.clear();
    again.load();
    EXPECT_TRUE(again.paths().isEmpty());
}

TEST(RecentList, AnUnwritableFileIsAnErrorAndTheListStays) {
    TempTree tree;
    // A folder at the file's path makes every save fail.
    tree.MakeFolder("recent.txt"); // a folder where the file belongs
    RecentList recent(tree / "recent.txt");
    EXPECT_THROW(recent.add("/a/x.gif"), FileError);
    EXPECT_EQ(recent.paths(), QStringList{"/a/x.gif"});
}
} // namespace
