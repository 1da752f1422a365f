// The program on Wayland desktops (GNOME's mutter, KDE's KWin, sway; each with XWayland), pasting
// into a native Wayland window. Every press and key goes in through the compositor, as a user's
// would.
#include "KWinSession.h"
#include "SwaySession.h"
#include "WaylandChatRun.h"
#include "WaylandSession.h"

#include "FixturePictures.h"
#include "base/TextCodec.h"
#include "support/TempTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace {
const QString kMenuTitle = QStringLiteral("^Jolvex menu$");
const QString kNoticeTitle = QStringLiteral("^Jolvex notice$");
const QString kPreviewTitle = QStringLiteral("^Jolvex preview$");
const QString kGreeting = QStringLiteral("你好\\n世界"); // as the receiver reports line breaks

// What a desktop is, for the tests that run on each of them.
struct Desktop {
    const char* name;
    std::function<std::unique_ptr<WaylandDesktop>()> make;
};
std::ostream& operator<<(std::ostream& out, const Desktop& desktop) {
    return out << desktop.name;
}

class WaylandRunTest {
protected:
    explicit WaylandRunTest(std::unique_ptr<WaylandDesktop> desktop, bool xwaylandChat = false)
        : run(std::move(desktop), xwaylandChat) {}

    void StartAndAllowKeys() { ASSERT_EQ(run.StartAndAllowKeys().toStdString(), ""); }
    void StartAndAnswerThePortal(bool grant) {
        ASSERT_EQ(run.StartAndAnswerThePortal(grant).toStdString(), "");
    }
    QRect Label(int index) const { return run.Label(index); }
    void ExpectNoKeyHeldDown() const {
        QStringList held;
        for (const int code : session.KeysHeldDown())
            held << QString::number(code);
        EXPECT_TRUE(held.isEmpty()) << "keys held down in XWayland after the test (key codes): "
                                    << held.join(' ').toStdString();
    }
    void ChooseEntry(int label, int row, QElapsedTimer* sinceClick = nullptr) {
        ASSERT_EQ(run.ChooseEntry(label, row, sinceClick).toStdString(), "");
    }

    WaylandChatRun run;
    WaylandDesktop& session = run.session;
    ChatReceiver& chat = run.chat;
    JolvexRun& jolvex = run.jolvex;
    QString& bar = run.bar;
};

// The tests every desktop must pass.
class WaylandDesktopTest : public WaylandRunTest, public ::testing::TestWithParam<Desktop> {
protected:
    WaylandDesktopTest() : WaylandRunTest(GetParam().make()) {}
    void SetUp() override { ASSERT_EQ(run.Ready().toStdString(), ""); }
    void TearDown() override { ExpectNoKeyHeldDown(); }
};

// GNOME's portal: its dialog, a refusal, no portal at all.
class WaylandTest : public WaylandRunTest, public ::testing::Test {
protected:
    WaylandTest() : WaylandRunTest(std::make_unique<WaylandSession>()) {}
    void SetUp() override { ASSERT_EQ(run.Ready().toStdString(), ""); }
    void TearDown() override { ExpectNoKeyHeldDown(); }
};

TEST_P(WaylandDesktopTest, ASnippetAndAPicturePasteIntoTheNativeWindowWhichKeepsTheFocus) {
    StartAndAllowKeys();
    QElapsedTimer clickToText;
    ChooseEntry(2, 0, &clickToText);
    EXPECT_EQ(chat.WaitForReport("paste-"), "paste-text " + kGreeting)
        << jolvex.Output().toStdString();
    std::cout << "[ measure  ] click to text in the native window: " << clickToText.elapsed()
              << " ms\n";
    ChooseEntry(1, 0);
    EXPECT_EQ(chat.WaitForReport("paste-image"), "paste-image 48x40");
    EXPECT_TRUE(chat.HasFocus());
    EXPECT_FALSE(chat.Reports().join('\n').contains("typed"))
        << chat.Reports().join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(session.FindWindows(kNoticeTitle).isEmpty());
}

// The right-click menu's 粘贴到此文件夹 right after a paste takes what was just pasted: the
// program reads its own clipboard, wherever the desktop keeps it.
TEST_P(WaylandDesktopTest, TheEntryMenuPastesWhatWasJustPastedIntoAFolder) {
    StartAndAllowKeys();
    ChooseEntry(2, 1);
    ASSERT_EQ(chat.WaitForReport("paste-"), "paste-text 晚安");
    session.Click(Label(1).center()); // 表情: a.png
    const QString window = session.WaitForWindow(kMenuTitle);
    ASSERT_FALSE(window.isEmpty());
    const QPoint entry = session.Geometry(window).topLeft() + QPoint(2 + 22, 2 + 22);
    // The popup takes the pointer once the entry's preview shows: mutter may hand a press made
    // the moment a window appears to the window that was there before.
    ASSERT_TRUE(run.HoverUntilPreview(entry)) << "no preview of the entry";
    session.Click(entry, 3);
    QRect menu;
    ASSERT_TRUE(WaitUntil([&] {
        for (const QString& shown : session.FindWindows(kMenuTitle))
            if (session.Geometry(shown).topLeft() == entry)
                menu = session.Geometry(shown);
        return menu.isValid();
    })) << "no menu on the entry";
    // 重命名…, 移到回收站, 在文件夹中显示, a separator, then 粘贴到此文件夹.
    session.Click(menu.topLeft() + QPoint(40, 2 + 3 * 22 + 5 + 11));
    QStringList snippets;
    EXPECT_TRUE(WaitUntil([&] {
        snippets = QDir(jolvex.DataDir() + "/表情").entryList({"*.txt"});
        return snippets.size() == 1;
    })) << "nothing pasted into the folder\n"
        << jolvex.Output().toStdString();
    if (!snippets.isEmpty()) {
        QFile snippet(jolvex.DataDir() + "/表情/" + snippets.first());
        ASSERT_TRUE(snippet.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(snippet.readAll()), QStringLiteral("晚安"));
    }
}

// Many chat programs still run through XWayland: the paste reaches them too.
class WaylandXChatTest : public WaylandRunTest, public ::testing::TestWithParam<Desktop> {
protected:
    WaylandXChatTest() : WaylandRunTest(GetParam().make(), true) {}
    void SetUp() override { ASSERT_EQ(run.Ready().toStdString(), ""); }
    // The paste is taken on Ctrl+V's press; the keys' releases follow a moment later.
    void TearDown() override {
        EXPECT_TRUE(WaitUntil([&] { return session.KeysHeldDown().isEmpty(); }, 3000))
            << "keys left held down in XWayland";
    }
};

TEST_P(WaylandXChatTest, ASnippetPastesIntoAnXWaylandChatWhichKeepsTheFocus) {
    StartAndAllowKeys();
    ChooseEntry(2, 0);
    EXPECT_EQ(chat.WaitForReport("paste-"), "paste-text " + kGreeting)
        << jolvex.Output().toStdString();
    ChooseEntry(2, 1);
    EXPECT_EQ(chat.WaitForReport("paste-text 晚安"), "paste-text 晚安")
        << chat.Reports().join('\n').toStdString() << "\n"
        << jolvex.Output().toStdString();
    EXPECT_TRUE(chat.HasFocus());
}

// The keys must not overtake the compositor's view of the clipboard: each paste brings what
// was just chosen, not what was chosen before.
TEST_P(WaylandDesktopTest, EveryPasteBringsTheSnippetJustChosen) {
    StartAndAllowKeys();
    const QStringList expected{kGreeting, QStringLiteral("晚安")};
    constexpr int kTries = 8;
    int stale = 0;
    for (int i = 0; i < kTries; ++i) {
        const int before = chat.Reports().size();
        ChooseEntry(2, i % 2);
        EXPECT_TRUE(WaitUntil(
            [&] {
                const QStringList reports = chat.Reports().mid(before);
                return std::any_of(reports.begin(), reports.end(),
                                   [](const QString& r) { return r.startsWith("paste-"); });
            },
            5000))
            << "paste " << i << " did not arrive: " << chat.Reports().join('\n').toStdString();
        for (const QString& report : chat.Reports().mid(before))
            if (report.startsWith("paste-") && report != "paste-text " + expected[i % 2])
                ++stale;
    }
    EXPECT_EQ(stale, 0) << chat.Reports().join('\n').toStdString();
}

TEST_P(WaylandDesktopTest, APressOnTheNativeWindowClosesThePopupAndTheChatKeepsTheFocus) {
    StartAndAllowKeys();
    const auto pressesOnTheChat = [&] { return chat.Reports().count("pressed"); };
    const qsizetype pressesBefore = pressesOnTheChat();
    session.Click(Label(1).center()); // 表情: a.png
    const QString faces = session.WaitForWindow(kMenuTitle);
    ASSERT_FALSE(faces.isEmpty());
    // The pointer rests on the popup first, as a hand does: right after a popup appears the
    // compositor may not yet have the cover that catches the outside press (1 in 4 under load).
    EXPECT_TRUE(run.HoverUntilPreview(session.Geometry(faces).topLeft() + QPoint(2 + 22, 2 + 22)));
    session.Click(QPoint(XSession::screenWidth / 4, XSession::screenHeight * 3 / 4));
    EXPECT_TRUE(session.WaitForNoWindow(kMenuTitle)) << "the popup stayed open";
    EXPECT_TRUE(chat.HasFocus());
    EXPECT_EQ(pressesOnTheChat(), pressesBefore) << "the closing press went on to the chat";
    // The bar's labels still work after that, and so does the next outside press.
    session.Click(Label(2).center()); // 文字: a snippet first
    const QString words = session.WaitForWindow(kMenuTitle);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_TRUE(run.HoverUntilPreview(session.Geometry(words).topLeft() + QPoint(40, 2 + 11)));
    session.Click(QPoint(XSession::screenWidth - 50, XSession::screenHeight - 50));
    EXPECT_TRUE(session.WaitForNoWindow(kMenuTitle));
    // With the popups closed, presses reach the chat again.
    session.Click(QPoint(XSession::screenWidth / 2, XSession::screenHeight / 2));
    EXPECT_TRUE(WaitUntil([&] { return pressesOnTheChat() == pressesBefore + 1; }));
}

// Without the permission the snippet stays on the clipboard and a note says to paste by hand;
// the user's Ctrl+V then pastes it.
TEST_F(WaylandTest, WithoutPermissionANoteAsksForCtrlVAndTheClipboardHoldsTheSnippet) {
    StartAndAnswerThePortal(false);
    ChooseEntry(2, 0);
    EXPECT_FALSE(session.WaitForWindow(kNoticeTitle).isEmpty());
    EXPECT_TRUE(chat.HasFocus());
    EXPECT_TRUE(chat.WaitForReport("paste-", 500).isEmpty()) << "pasted without permission";
    session.PressKey({}, "ctrl+v");
    EXPECT_EQ(chat.WaitForReport("paste-"), "paste-text " + kGreeting)
        << chat.Reports().join('\n').toStdString();
    EXPECT_TRUE(session.WaitForNoWindow(kNoticeTitle, 8000)) << "the note stayed";
}

TEST_F(WaylandTest, WithoutAPortalANoteAsksForCtrlV) {
    ASSERT_EQ(run.StartWithoutPortal().toStdString(), "");
    ChooseEntry(2, 1);
    EXPECT_FALSE(session.WaitForWindow(kNoticeTitle).isEmpty());
    EXPECT_TRUE(chat.HasFocus());
    // The next popup takes the note away.
    session.Click(Label(1).center());
    EXPECT_TRUE(session.WaitForNoWindow(kNoticeTitle));
    session.PressKey({}, "Escape");
}

// Dragging inside the popups and across the bar's labels works on every desktop as on X11: the
// drag stays within the program's windows, so the compositor never takes it over.
// Opens 表情 (a.png, b.png) with the pointer resting on b; returns the popup's place.
QRect OpenPicturesAndRestOnTheSecond(WaylandChatRun& run) {
    TestPattern(QSize(40, 48)).save(run.jolvex.DataDir() + QStringLiteral("/表情/b.png"));
    EXPECT_EQ(run.StartWithoutPortal().toStdString(), "");
    run.session.Click(run.Label(1).center());
    const QString window = run.session.WaitForWindow(kMenuTitle);
    if (window.isEmpty())
        return {};
    const QRect menu = run.session.Geometry(window);
    // The popup takes the pointer once b's preview shows: mutter may hand a press in a new
    // window's place to the window that was there a moment before.
    const QPoint b(menu.x() + 2 + 44 + 22, menu.y() + 2 + 22);
    return run.HoverUntilPreview(b) ? menu : QRect();
}

// The search takes the focus (no grab reaches a Wayland window's keys) and pastes once the
// compositor has given the focus back to the chat. It is opened as the desktop's own shortcut
// opens it: `jolvex --search`.
TEST_P(WaylandDesktopTest, TheSearchTakesTheFocusAndPastesOnceTheChatHasItBack) {
    StartAndAllowKeys();
    int opened = 0;
    const auto openSearch = [&] {
        ++opened;
        QProcess second;
        second.setProcessEnvironment(jolvex.Environment());
        second.start(jolvex.Program(), {"--search"});
        return second.waitForFinished(10000) && second.exitCode() == 0 &&
               !session.WaitForWindow("^Jolvex 搜索$").isEmpty() &&
               WaitUntil([&] { return !chat.HasFocus(); }, 10000) &&
               WaitUntil(
                   [&] { return jolvex.Output().count("the search has the keyboard") == opened; },
                   10000);
    };
    // Each letter once the search has taken the one before: the tests' keyboard on sway is a
    // new virtual one for each key, and XWayland loses a key that comes with a new keymap
    // while it still applies the last one.
    const auto type = [&](const QString& letters, const QString& last) {
        QString typed;
        for (const QChar letter : letters) {
            typed += letter;
            const QString line = "the search for " + typed + " found";
            const qsizetype before = jolvex.Output().count(line);
            session.PressKey({}, letter);
            if (!WaitUntil([&] { return jolvex.Output().count(line) > before; }, 10000))
                return false;
        }
        return session.PressKey({}, last);
    };
    ASSERT_TRUE(openSearch()) << "the search did not open with the focus\n"
                              << jolvex.Output().toStdString();
    ASSERT_TRUE(type("wh", "Return")) << jolvex.Output().toStdString(); // 1问候: 你好 世界
    EXPECT_EQ(chat.WaitForReport("paste-"), "paste-text " + kGreeting)
        << jolvex.Output().toStdString();
    EXPECT_TRUE(chat.HasFocus());
    // The paste waited until the focus had left the search (or it had left before the choice).
    const QRegularExpression handBack(
        "the focus went back(?:.* after (\\d+) ms| before the choice)");
    QRegularExpressionMatch measured;
    EXPECT_TRUE(WaitUntil([&] { return (measured = handBack.match(jolvex.Output())).hasMatch(); }))
        << "the paste did not wait for the focus to go back\n"
        << jolvex.Output().toStdString();
    if (!measured.captured(1).isEmpty())
        std::cout << "[ measure  ] search closed to the focus back: "
                  << measured.captured(1).toStdString() << " ms\n";

    ASSERT_TRUE(openSearch()) << "the search did not open a second time";
    ASSERT_TRUE(type("wa", "Escape"));
    EXPECT_TRUE(session.WaitForNoWindow("^Jolvex 搜索$"));
    EXPECT_TRUE(WaitUntil([&] { return chat.HasFocus(); }, 10000)) << "the focus did not go back";
    int pastes = 0;
    for (const QString& report : chat.Reports())
        pastes += report.startsWith("paste-") ? 1 : 0;
    EXPECT_EQ(pastes, 1) << chat.Reports().join('|').toStdString();
    EXPECT_FALSE(chat.Reports().join('\n').contains("typed")) << "keys reached the chat";
}

TEST_P(WaylandDesktopTest, ADragReordersAFolder) {
    const QRect menu = OpenPicturesAndRestOnTheSecond(run);
    ASSERT_TRUE(menu.isValid()) << "no popup with b's preview";
    const QPoint a(menu.x() + 2 + 22, menu.y() + 2 + 22);
    session.Drag(a + QPoint(44, 0), a); // b onto a
    const QString order = jolvex.DataDir() + "/表情/Order.ini";
    EXPECT_TRUE(WaitUntil([&] {
        return QFile::exists(order) && readTextLines(order) == QStringList({"b.png", "a.png"});
    })) << "the reorder was not written\n"
        << jolvex.Output().toStdString();
    EXPECT_FALSE(session.WaitForWindow(kMenuTitle).isEmpty()) << "the popup stays open";
}

TEST_P(WaylandDesktopTest, ADragAcrossTheLabelsMovesAPictureIntoAnotherFolder) {
    if (std::string(GetParam().name) == "sway")
        GTEST_SKIP() << "sway keeps no grab for a pressed override-redirect window: the pointer "
                        "entering the bar gives it the pointer, and XWayland then lets the held "
                        "button up, which ends the drag there";
    const QRect menu = OpenPicturesAndRestOnTheSecond(run);
    ASSERT_TRUE(menu.isValid()) << "no popup with b's preview";
    // b across the 文字 label onto its first snippet: the popup switches to 文字 on the way,
    // and the drop moves the file.
    const QPoint b(menu.x() + 2 + 44 + 22, menu.y() + 2 + 22);
    const QPoint words = Label(2).center();
    session.MoveTo(b); // the compositor takes the move before the press, in order
    session.Button(true);
    session.Glide(b, b + QPoint(0, -8));
    session.Glide(b + QPoint(0, -8), words);
    QRect switched;
    const bool shown = WaitUntil([&] {
        const QString window = session.WaitForWindow(kMenuTitle, 200);
        switched = window.isEmpty() ? QRect() : session.Geometry(window);
        return switched.isValid() && switched.x() == Label(2).x();
    });
    const QPoint snippet(switched.x() + 40, switched.y() + 2 + 11);
    // The popup moved to the other label under the held pointer: the drop waits until the
    // program sees the pointer on the snippet (its preview shows), as a hand waits to see it.
    bool onSnippet = false;
    if (shown) {
        session.Glide(words, snippet);
        onSnippet = run.HoverUntilPreview(snippet);
    }
    session.Button(false);
    ASSERT_TRUE(shown) << "the popup did not switch to 文字\n" << jolvex.Output().toStdString();
    ASSERT_TRUE(onSnippet) << "the dragged picture never rested on the snippet";
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(jolvex.DataDir() + "/文字/b.png"); }))
        << "the picture was not moved\n"
        << jolvex.Output().toStdString();
    EXPECT_FALSE(QFile::exists(jolvex.DataDir() + "/表情/b.png"));
}

// The bar sits where it was put, never has the focus, and a popup opens under its label.
TEST_P(WaylandDesktopTest, TheBarSitsWhereItWasPutAndPopupsOpenUnderTheirLabels) {
    jolvex.WriteOptions("[MainWnd]\r\nLeft=300\r\nTop=200\r\n");
    ASSERT_EQ(run.StartWithoutPortal().toStdString(), ""); // no dialog to take the focus
    const QRect placed = session.Geometry(bar);
    EXPECT_EQ(placed.topLeft(), QPoint(300, 200));
    EXPECT_LT(placed.width(), 300) << "the bar was stretched";
    EXPECT_TRUE(chat.HasFocus());
    session.Click(Label(2).center());
    const QString menu = session.WaitForWindow(kMenuTitle);
    ASSERT_FALSE(menu.isEmpty());
    const QRect popup = session.Geometry(menu);
    EXPECT_EQ(popup.x(), Label(2).x());
    EXPECT_EQ(popup.y(), placed.bottom() + 1);
    EXPECT_TRUE(chat.HasFocus());
    // A hand looks at the popup before it presses elsewhere: right after the popup appears,
    // the compositor may not yet have the cover that catches outside presses (mutter's and
    // sway's copies of its shape lag behind the X one), and the press goes to the chat.
    EXPECT_TRUE(run.HoverUntilPreview(popup.topLeft() + QPoint(40, 2 + 11)));
    session.Click(QPoint(XSession::screenWidth / 2, XSession::screenHeight - 50));
    EXPECT_TRUE(session.WaitForNoWindow(kMenuTitle));
    EXPECT_EQ(session.Geometry(bar).topLeft(), QPoint(300, 200));
    EXPECT_TRUE(chat.HasFocus());
}

// KDE Plasma's GlobalShortcuts portal binds a key only for a program it knows an application
// id of (one the desktop started in a scope of its own). Started from a terminal, as here, the
// portal answers without a key: the program must not claim the key, and says the desktop binds
// `jolvex --search` (which WaylandDesktopTest.TheSearchTakesTheFocus... opens).
class KdeSearchKeyTest : public WaylandRunTest, public ::testing::Test {
protected:
    KdeSearchKeyTest() : WaylandRunTest(std::make_unique<KWinSession>()) {}
    void SetUp() override { ASSERT_EQ(run.Ready().toStdString(), ""); }
    void TearDown() override { ExpectNoKeyHeldDown(); }
};

TEST_F(KdeSearchKeyTest, APortalThatGivesNoKeyLeavesTheKeyToTheDesktop) {
    StartAndAllowKeys();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return jolvex.Output().contains("the GlobalShortcuts portal gave no key") &&
                   jolvex.Output().contains("the desktop binds the search key: jolvex --search");
        },
        30000))
        << jolvex.Output().toStdString();
    EXPECT_FALSE(jolvex.Output().contains("bound through the GlobalShortcuts portal"));
}

// The desktops every test above runs on.
const auto kDesktops =
    ::testing::Values(Desktop{"GNOME", [] { return std::make_unique<WaylandSession>(); }},
                      Desktop{"KDE", [] { return std::make_unique<KWinSession>(); }},
                      Desktop{"sway", [] { return std::make_unique<SwaySession>(); }});
std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info) {
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Desktops, WaylandDesktopTest, kDesktops, DesktopName);
INSTANTIATE_TEST_SUITE_P(Desktops, WaylandXChatTest, kDesktops, DesktopName);
} // namespace
