#include "ChatReceiver.h"
#include "JolvexRun.h"
#include "XSession.h"

#include "FixturePictures.h"
#include "app/SearchShortcut.h"
#include "base/OptionsFile.h"
#include "platform/windowing/x11/X11GlobalShortcut.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString kSearchTitle = QStringLiteral("^Jolvex 搜索$");

// The search on X11 under openbox: the shortcut comes through XTest into whatever has the
// focus, the chat window, which must keep the focus throughout.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Ready()) << "Xvfb and openbox did not start";
        ASSERT_TRUE(chat.Start()) << "the receiving window did not get the focus";
        QDir().mkpath(jolvex.DataDir() + QStringLiteral("/表情"));
        jolvex.Write(QStringLiteral("数据/文字/你好.txt"), QString::fromUtf8("你好").toUtf8());
        jolvex.Write(QStringLiteral("数据/文字/晚安.txt"),
                     QString::fromUtf8("晚安，好梦").toUtf8());
        TestPattern(QSize(64, 64)).save(jolvex.DataDir() + QStringLiteral("/表情/小猫.png"));
    }
    void TearDown() override {
        EXPECT_TRUE(session.KeysHeldDown().isEmpty()) << "keys held down after the test";
    }

    // Waits until the program has written `line` in its log.
    bool WaitForLog(const QString& line) {
        return WaitUntil([&] { return jolvex.Output().contains(line); }, 10000);
    }
    bool StartJolvex(const QStringList& arguments = {}) {
        jolvex.OverrideEnvironment("QT_LOGGING_RULES", "jolvex.search.info=true");
        return jolvex.Start(arguments) && !jolvex.WaitForBar().isEmpty() &&
               WaitForLog(QStringLiteral("the search index holds"));
    }
    // The search is open and takes what is typed; how many times it took the keyboard so far.
    bool WaitForSearch(int times) {
        return !session.WaitForWindow(kSearchTitle).isEmpty() &&
               WaitUntil(
                   [&] { return jolvex.Output().count("the search has the keyboard") == times; },
                   10000);
    }
    // Opens the search with its key in the chat window, as the user does.
    bool OpenSearchFromTheChat(int times) {
        return session.PressKey(chat.Window(), QStringLiteral("ctrl+alt+j")) &&
               WaitForSearch(times);
    }
    int CountReports(const QString& prefix) {
        int count = 0;
        for (const QString& report : chat.Reports())
            count += report.startsWith(prefix) ? 1 : 0;
        return count;
    }
    QString Clipboard() const { return session.Run("xclip", {"-selection", "clipboard", "-o"}); }

    XSession session;
    ChatReceiver chat{session};
    JolvexRun jolvex{session};
};

TEST_F(SearchTest, TheShortcutOpensTheSearchAndEnterPastesIntoTheChat) {
    ASSERT_TRUE(StartJolvex());
    ASSERT_TRUE(WaitForLog(QStringLiteral("the search key is")));
    ASSERT_TRUE(OpenSearchFromTheChat(1)) << jolvex.Output().toStdString();
    session.XDo({"type", "nh"});
    // The search took the keys by a grab: the X input focus stays with the chat window while
    // the search is open. (The chat's toolkit may still call the grab a focus loss: Qt does
    // once a grab has lasted 400 ms, and has the focus back at the release.)
    EXPECT_EQ(session.FocusedWindow(), chat.Window()) << "the search took the focus";
    session.XDo({"key", "Return"});
    EXPECT_EQ(chat.WaitForReport("paste-text"), QString::fromUtf8("paste-text 你好"));
    EXPECT_TRUE(session.WaitForNoWindow(kSearchTitle)) << "the search stayed open";
    EXPECT_TRUE(chat.HasFocus()) << "the chat window lost the focus";
    EXPECT_EQ(CountReports("typed"), 0)
        << "what was typed reached the chat: " << chat.Reports().join('|').toStdString();
}

TEST_F(SearchTest, EscapeLeavesTheClipboardAndTheFocusAsTheyWere) {
    ASSERT_TRUE(StartJolvex());
    ASSERT_TRUE(OpenSearchFromTheChat(1));
    session.XDo({"type", "nihao"});
    session.XDo({"key", "Return"});
    ASSERT_EQ(chat.WaitForReport("paste-text"), QString::fromUtf8("paste-text 你好"));
    ASSERT_TRUE(session.WaitForNoWindow(kSearchTitle));

    ASSERT_TRUE(OpenSearchFromTheChat(2));
    session.XDo({"type", "wa"}); // 晚安
    session.XDo({"key", "Escape"});
    EXPECT_TRUE(session.WaitForNoWindow(kSearchTitle)) << "Escape did not close the search";
    EXPECT_EQ(Clipboard(), QString::fromUtf8("你好")) << "the clipboard changed";
    EXPECT_TRUE(chat.HasFocus()) << "the chat window lost the focus";
    EXPECT_EQ(CountReports("paste-"), 1) << chat.Reports().join('|').toStdString();
    EXPECT_EQ(CountReports("typed"), 0) << chat.Reports().join('|').toStdString();
}

TEST_F(SearchTest, APressOutsideClosesTheSearchAndGoesNoFurther) {
    ASSERT_TRUE(StartJolvex());
    ASSERT_TRUE(OpenSearchFromTheChat(1));
    session.XDo({"type", "nh"});
    const QRect chatWindow = session.Geometry(chat.Window());
    session.Click(chatWindow.bottomRight() - QPoint(20, 20));
    EXPECT_TRUE(session.WaitForNoWindow(kSearchTitle)) << "the search stayed open";
    EXPECT_TRUE(chat.HasFocus());
    EXPECT_EQ(CountReports("paste-"), 0) << chat.Reports().join('|').toStdString();
    EXPECT_EQ(CountReports("typed"), 0) << chat.Reports().join('|').toStdString();
    // The keyboard is the chat's again.
    ASSERT_TRUE(session.PressKey(chat.Window(), "x"));
    EXPECT_EQ(chat.WaitForReport("typed"), "typed x");
}

TEST_F(SearchTest, SearchStartsTheProgramWhenNoneRunsAndOpensInTheRunningOne) {
    ASSERT_TRUE(StartJolvex({"--search"}));
    ASSERT_TRUE(WaitForSearch(1)) << "jolvex --search did not open the search after the start";
    session.XDo({"key", "Escape"});
    ASSERT_TRUE(session.WaitForNoWindow(kSearchTitle));

    QProcess second;
    second.setProcessEnvironment(jolvex.Environment());
    second.start(jolvex.Folder() + "/jolvex", {"--search"});
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second start did not end";
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(WaitForSearch(2)) << "the running program did not open the search";
    session.XDo({"type", "wanan"});
    session.XDo({"key", "Return"});
    EXPECT_EQ(chat.WaitForReport("paste-text"), QString::fromUtf8("paste-text 晚安，好梦"));
    EXPECT_TRUE(chat.HasFocus());
}
} // namespace

namespace {
// Two holders of the same combination on one X display: the second is told it is taken, and
// keeps what it had.
TEST(X11SearchKeyTest, ACombinationAnotherProgramHoldsIsRefusedAndTheOneBeforeStays) {
    XSession session;
    ASSERT_TRUE(session.Ready());
    const QByteArray display = session.Display().toLocal8Bit();
    X11GlobalShortcut first(display.constData(), false);
    ASSERT_EQ(first.bind(QKeyCombination(Qt::CTRL | Qt::ALT, Qt::Key_J), [] {}, {}),
              ShortcutBinding::Bound);

    X11GlobalShortcut second(display.constData(), false);
    int pressed = 0;
    QTemporaryDir folder;
    const QString options = folder.path() + "/Options.ini";
    SearchShortcut shortcut(second, options, [&] { ++pressed; });
    ASSERT_EQ(shortcut.change(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K)),
              ShortcutBinding::Bound);
    EXPECT_EQ(shortcut.change(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J)),
              ShortcutBinding::Taken);
    EXPECT_EQ(shortcut.keys(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    EXPECT_EQ(loadSearchShortcut(options), QString("Ctrl+Alt+K"));
    // The one before still works, with Num Lock on as well.
    session.XDo({"key", "ctrl+alt+k"});
    EXPECT_TRUE(WaitUntil([&] { return pressed == 1; }));
    session.XDo({"key", "Num_Lock"});
    session.XDo({"key", "ctrl+alt+k"});
    session.XDo({"key", "Num_Lock"});
    EXPECT_TRUE(WaitUntil([&] { return pressed == 2; }));
}
} // namespace
