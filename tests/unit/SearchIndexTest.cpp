// The search's index of the library: built on a thread of its own, current after a folder
// changes, and its answers in the order a user wants them.
#include "search/SearchIndex.h"

#include "support/TempTree.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QStringList Captions(const std::vector<SearchItem>& items) {
    QStringList captions;
    for (const SearchItem& item : items)
        captions << item.caption;
    return captions;
}

class SearchIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        library.Write("表情/你好.gif", "GIF89a");
        library.Write("表情/动物/小狗.png", "png");
        library.Write("文字/晚安.txt", QString::fromUtf8("Good night, 你好").toUtf8());
        library.Write("文字/notes.doc", "not an entry");
        library.Write("文字/Order.ini", "");
        library.MakeFolder("文字/空的");
    }
    bool Built(SearchIndex& index) {
        QSignalSpy ready(&index, &SearchIndex::ready);
        index.build();
        return ready.wait(10000);
    }
    TempTree library;
};

TEST_F(SearchIndexTest, EveryEntryIsFoundAsThePopupsNameIt) {
    QStringList listed = Captions(listSearchItems(library.Path()));
    listed.sort();
    QStringList expected{"你好.gif", "动物", "小狗.png", "晚安", "空的", "表情", "文字"};
    expected.sort();
    EXPECT_EQ(listed, expected) << "no Order.ini, no file that is no picture or snippet";

    SearchIndex index(library.Path());
    EXPECT_TRUE(index.find("nh", {}, 10).empty()) << "nothing before it is built";
    ASSERT_TRUE(Built(index));
    EXPECT_EQ(index.size(), 7);
    EXPECT_EQ(Captions(index.find("xg", {}, 10)), QStringList{"小狗.png"});
    EXPECT_EQ(Captions(index.find("wanan", {}, 10)), QStringList{"晚安"}) << "a snippet";
    EXPECT_EQ(Captions(index.find("dongwu", {}, 10)), QStringList{"动物"}) << "a folder";
    EXPECT_EQ(Captions(index.find("NIGHT", {}, 10)), QStringList{"晚安"}) << "a snippet's text";
    EXPECT_TRUE(index.find("doc", {}, 10).empty());
}

// Recently used first, in the recent list's order, then the better matches, at most `limit`.
TEST_F(SearchIndexTest, RecentFirstThenTheBetterMatches) {
    library.Write("表情/好人.gif", "GIF89a");
    library.Write("表情/好.gif", "GIF89a");
    SearchIndex index(library.Path());
    ASSERT_TRUE(Built(index));
    // 你好 holds 好 inside; 好人 and 好 begin with it, 好 the shorter. A snippet's text is
    // matched as it stands, not by its readings: 晚安's "你好" does not count.
    EXPECT_EQ(Captions(index.find("hao", {}, 10)), QStringList({"好.gif", "好人.gif", "你好.gif"}));
    EXPECT_EQ(Captions(index.find("hao", {library / "表情/你好.gif"}, 10)),
              QStringList({"你好.gif", "好.gif", "好人.gif"}));
    EXPECT_EQ(Captions(index.find("你好", {}, 10)), QStringList({"你好.gif", "晚安"}))
        << "the characters themselves find the snippet's text too";
    EXPECT_EQ(index.find("hao", {}, 2).size(), 2u);
    // Nothing typed: the recent entries alone, in their order; none without any.
    EXPECT_EQ(Captions(index.find("", {library / "表情/好.gif", library / "表情/你好.gif"}, 10)),
              QStringList({"好.gif", "你好.gif"}));
    EXPECT_TRUE(index.find(" ", {}, 10).empty());
}

// A folder that changed is listed again; what is elsewhere stays as it was.
TEST_F(SearchIndexTest, AChangedFolderIsListedAgain) {
    SearchIndex index(library.Path());
    ASSERT_TRUE(Built(index));
    library.Write("表情/动物/小猫.png", "png");
    QFile::remove(library / "表情/动物/小狗.png");
    QSignalSpy ready(&index, &SearchIndex::ready);
    index.folderChanged(library / "表情/动物");
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(Captions(index.find("xiao", {}, 10)), QStringList{"小猫.png"});
    EXPECT_EQ(Captions(index.find("nh", {}, 10)), QStringList{"你好.gif"}) << "the rest stays";
    EXPECT_EQ(index.size(), 7);
}
} // namespace
