// The search popup on Qt's offscreen plugin, which takes the focus as on a Wayland session:
// what typing finds, the keys and the pointer on the matches, the preview, a folder narrowing
// the search, and matches that come in while it is open.
#include "PopupFixture.h"

#include "popup/SearchPopup.h"
#include "popup/SearchResultsView.h"
#include "search/SearchIndex.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>

namespace {
class SearchPopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        library.Write("文字/你好.txt", QString::fromUtf8("你好").toUtf8());
        library.Write("文字/你好呀.txt", QString::fromUtf8("你好呀！").toUtf8());
        library.Write("文字/晚安.txt", QString::fromUtf8("晚安，好梦").toUtf8());
        library.Write("表情/小狗.gif", "gif");
        library.Write("表情/Hello.gif", "gif");
        nodes->reloadTopFolders();
        index = std::make_unique<SearchIndex>(library.Path());
        QSignalSpy ready(index.get(), &SearchIndex::ready);
        index->build();
        ASSERT_TRUE(ready.wait(10000)) << "the index was not built";
        search = std::make_unique<SearchPopup>(*context, *index);
        search->open(QPoint(100, 100));
    }
    void TearDown() override {
        search.reset();
        index.reset();
        PopupFixture::TearDown();
    }
    // Keys for Latin letters; Chinese text comes in whole, as an input method commits it.
    void Type(const QString& text) {
        bool latin = true;
        for (const QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin)
            QTest::keyClicks(&search->line(), text);
        else
            search->line().insert(text);
    }
    void Press(Qt::Key key) { QTest::keyClick(&search->line(), key); }
    QStringList Captions() const {
        QStringList captions;
        for (const SearchItem& item : search->results().items())
            captions << item.caption;
        return captions;
    }
    QString Selected() const {
        const int row = search->results().selected();
        return row < 0 ? QString() : search->results().items()[row].caption;
    }

    std::unique_ptr<SearchIndex> index;
    std::unique_ptr<SearchPopup> search;
};

TEST_F(SearchPopupTest, WhatIsTypedFindsByNameAndPinyinWithoutRegardToCase) {
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"nh", {"你好", "你好呀"}},
        {"nihao", {"你好", "你好呀"}},
        {"nhy", {"你好呀"}},
        {"HELLO", {"Hello.gif"}},
        {"xg", {"小狗.gif"}}, // a picture is named with its extension
        {"好梦", {"晚安"}},   // by the snippet's text
        {"zzz", {}},
    };
    for (const auto& test : cases) {
        search->line().clear();
        Type(QString::fromUtf8(test.typed));
        EXPECT_EQ(Captions(), test.found) << test.typed;
    }
}

TEST_F(SearchPopupTest, EnterChoosesTheSelectedMatchOnceTheSearchHasClosed) {
    Type("nh");
    Press(Qt::Key_Down);
    EXPECT_EQ(Selected(), QString::fromUtf8("你好呀"));
    EXPECT_EQ(search->results().selected(), 1);
    // The preview follows the selection with the snippet's text.
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->textView().text(), QString::fromUtf8("你好呀！"));
    Press(Qt::Key_Down); // the last stays selected
    EXPECT_EQ(Selected(), QString::fromUtf8("你好呀"));
    QSignalSpy chosen(search.get(), &SearchPopup::chosen);
    Press(Qt::Key_Return);
    EXPECT_FALSE(search->isVisible());
    EXPECT_FALSE(preview->isVisible());
    ASSERT_TRUE(chosen.count() == 1 || chosen.wait(5000));
    EXPECT_EQ(chosen.first().at(0).toString(), library / "文字/你好呀.txt");
    EXPECT_EQ(chosen.first().at(1).value<NodeKind>(), NodeKind::Text);
}

TEST_F(SearchPopupTest, APressOnAMatchChoosesIt) {
    Type("xg");
    QSignalSpy chosen(search.get(), &SearchPopup::chosen);
    QTest::mouseClick(&search->results(), Qt::LeftButton, {},
                      QPoint(60, SearchResultsView::RowHeight / 2));
    ASSERT_TRUE(chosen.count() == 1 || chosen.wait(5000));
    EXPECT_EQ(chosen.first().at(0).toString(), library / "表情/小狗.gif");
    EXPECT_EQ(chosen.first().at(1).value<NodeKind>(), NodeKind::Image);
}

TEST_F(SearchPopupTest, EscapeClosesWithoutChoosingAndWithNothingUsedAnEmptyLineListsNothing) {
    EXPECT_TRUE(Captions().isEmpty());
    Type("wa");
    QSignalSpy chosen(search.get(), &SearchPopup::chosen);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());
    // Opened again, it starts empty.
    search->open(QPoint(100, 100));
    EXPECT_TRUE(search->line().text().isEmpty());
    // Nothing selected: Enter does nothing. A choice would close the search before it goes out,
    // so the search still open shows that none is on its way.
    Press(Qt::Key_Return);
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(chosen.count(), 0);
}

TEST_F(SearchPopupTest, AFolderNarrowsTheSearchToItAndBackspaceWidensIt) {
    Type("bq");
    ASSERT_EQ(Captions(), QStringList{QString::fromUtf8("表情")});
    Press(Qt::Key_Return);
    EXPECT_TRUE(search->isVisible()) << "a folder is no paste";
    EXPECT_EQ(search->scope(), library / "表情");
    EXPECT_TRUE(search->line().text().isEmpty());
    EXPECT_EQ(Captions(), (QStringList{"Hello.gif", QString::fromUtf8("小狗.gif")}));
    Type("h");
    EXPECT_EQ(Captions(), QStringList{"Hello.gif"}) << "你好 lies outside 表情";
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    EXPECT_TRUE(search->scope().isEmpty());
    EXPECT_TRUE(Captions().isEmpty());
}

// What an input method commits (fcitx5, ibus) goes into the line as typed text does.
TEST_F(SearchPopupTest, TextAnInputMethodCommitsIsSearchedFor) {
    QInputMethodEvent composing(QStringLiteral("wan"), {});
    QCoreApplication::sendEvent(&search->line(), &composing);
    EXPECT_TRUE(Captions().isEmpty()) << "text still being composed is no query";
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("晚安"));
    QCoreApplication::sendEvent(&search->line(), &committed);
    EXPECT_EQ(Captions(), QStringList{QString::fromUtf8("晚安")});
}

TEST_F(SearchPopupTest, RecentlyUsedMatchesComeFirstAndAreListedBeforeAnythingIsTyped) {
    nodes->notePasted(library / "文字/你好呀.txt");
    nodes->notePasted(library / "表情/小狗.gif");
    Type("nh");
    EXPECT_EQ(Captions(), (QStringList{QString::fromUtf8("你好呀"), QString::fromUtf8("你好")}));
    search->line().clear();
    EXPECT_EQ(Captions(), (QStringList{QString::fromUtf8("小狗.gif"), QString::fromUtf8("你好呀")}))
        << "the last used first";
    QSignalSpy chosen(search.get(), &SearchPopup::chosen);
    Press(Qt::Key_Return);
    ASSERT_TRUE(chosen.count() == 1 || chosen.wait(5000));
    EXPECT_EQ(chosen.first().at(0).toString(), library / "表情/小狗.gif");
}

TEST_F(SearchPopupTest, AnEntryAddedWhileTheSearchIsOpenShowsUp) {
    Type("xm");
    EXPECT_TRUE(Captions().isEmpty());
    library.Write("文字/小猫.txt", "miao");
    QSignalSpy ready(index.get(), &SearchIndex::ready);
    index->folderChanged(library / "文字");
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(Captions(), QStringList{QString::fromUtf8("小猫")});
    EXPECT_EQ(search->line().text(), "xm");
}
} // namespace
