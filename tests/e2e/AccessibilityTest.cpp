// What a screen reader reads of the popups, through AT-SPI: a private session bus starts the
// accessibility bus and its registry, the program registers there as it would for Orca, and
// the test reads its tree as Orca does.
#include "AccessibilityTree.h"
#include "BarLabels.h"
#include "JolvexRun.h"
#include "PrivateSessionBus.h"
#include "SystemMenuRows.h"
#include "XSession.h"

#include "FixturePictures.h"
#include "support/TempTree.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {
// Runs the program in a private X session with its own session bus, so the accessibility bus and
// registry the tests read belong to this run alone.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Ready());
        ASSERT_TRUE(runtime.isValid());
        // Owner-only access, as XDG_RUNTIME_DIR requires of its folder, before the bus and the
        // services it starts use it.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = session.Environment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        ASSERT_TRUE(bus.Start(environment)) << "no private session bus";
        // Services the bus activates on demand, such as the accessibility bus, need this X display
        // and runtime folder to start on this session.
        ASSERT_TRUE(bus.SetActivationEnvironment(
            {{"DISPLAY", session.Display()}, {"XDG_RUNTIME_DIR", runtime.path()}}));
        // One top-level label, 表情, holding a subfolder, a text snippet and a picture: the three
        // cells the first test expects, in that order.
        jolvex.Write(QStringLiteral("数据/Order.ini"), Utf16LeLines({QStringLiteral("表情")}));
        QDir().mkpath(jolvex.DataDir() + QStringLiteral("/表情/动物"));
        jolvex.Write(QStringLiteral("数据/表情/晚安.txt"), QString::fromUtf8("晚安").toUtf8());
        TestPattern(QSize(64, 64)).save(jolvex.DataDir() + QStringLiteral("/表情/a.png"));
        // The program must register on this run's private bus, and the Qt variable makes it
        // register for accessibility even with no screen reader running.
        jolvex.OverrideEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        jolvex.OverrideEnvironment("XDG_RUNTIME_DIR", runtime.path());
        jolvex.OverrideEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }

    // The popup menu among the program's nodes and the cells under it.
    static QList<AccessibilityTree::Node> Cells(const AccessibilityTree& tree,
                                                const QList<AccessibilityTree::Node>& nodes) {
        // Only the first showing popup menu counts. An empty result lets callers keep polling
        // until the popup has registered its cells.
        for (const AccessibilityTree::Node& node : nodes)
            if (node.role == "popup menu" && node.showing)
                return tree.Children(node);
        return {};
    }

    // Declaration order matters: runtime is built before bus, which takes its path, and session
    // before jolvex. They are destroyed in reverse, the program first.
    XSession session;
    QTemporaryDir runtime;
    PrivateSessionBus bus{runtime.path()};
    JolvexRun jolvex{session};
};

TEST_F(AccessibilityTest, AScreenReaderReadsThePopupsCellsAndFollowsThePointer) {
    ASSERT_TRUE(jolvex.Start());
    const QString barWindow = jolvex.WaitForBar();
    ASSERT_FALSE(barWindow.isEmpty());
    const QRect bar = session.Geometry(barWindow);
    // labels[0] is 系统 and labels[1] is 表情, the folder whose popup is read.
    const QList<QRect> labels = LabelRects(bar, {QStringLiteral("系统"), QStringLiteral("表情")});
    session.Click(labels[1].center());
    const QString popup = session.WaitForWindow("^Jolvex menu$");
    ASSERT_FALSE(popup.isEmpty());

    AccessibilityTree tree(bus.Address());
    ASSERT_TRUE(tree.Connected()) << "no accessibility bus";
    QList<AccessibilityTree::Node> cells;
    // Registration with the registry happens asynchronously, so the tree is re-read for up to 15
    // seconds until a showing popup menu has children.
    ASSERT_TRUE(
        WaitUntil([&] { return !(cells = Cells(tree, tree.Read("Jolvex"))).isEmpty(); }, 15000))
        << "no popup menu in the program's accessibility tree";
    QStringList read;
    for (const AccessibilityTree::Node& cell : cells) {
        // Each cell reads as "role: name (description)", with the description left out when it is
        // empty, as a reader speaks it.
        read << cell.role + ": " + cell.name +
                    (cell.description.isEmpty() ? "" : " (" + cell.description + ")");
        std::cout << "[ reads    ] " << read.last().toStdString() << "\n";
    }
    EXPECT_EQ(read, (QStringList{QString::fromUtf8("menu item: 动物 (文件夹)"),
                                 QString::fromUtf8("menu item: 晚安 (文本)"),
                                 QString::fromUtf8("menu item: a.png (图片)")}));

    // The pointer on the snippet's row: the reader's focus follows.
    const QRect menu = session.Geometry(popup);
    // The y offset goes past the popup's first 22-pixel row into the second, the snippet 晚安.
    session.XDo(
        {"mousemove", QString::number(menu.x() + 40), QString::number(menu.y() + 1 + 22 + 11)});
    EXPECT_TRUE(WaitUntil([&] {
        // Describe re-reads the cell's state, since the node in cells is a snapshot taken before
        // the pointer moved.
        const AccessibilityTree::Node snippet = tree.Describe(cells[1].service, cells[1].path);
        return snippet.focused && snippet.selected;
    })) << "the hovered row is not focused for the reader";
    // Focus moved to the hovered row, so the folder row before it no longer has it.
    EXPECT_FALSE(tree.Describe(cells[0].service, cells[0].path).focused);
}

// The search's matches are a list to a reader, the selected one focused; with none, the line
// that says so.
TEST_F(AccessibilityTest, AScreenReaderReadsTheSearchsMatches) {
    // Turns on the search log category, so the test can wait in the program's output for the index
    // and for the keyboard before typing.
    jolvex.OverrideEnvironment("QT_LOGGING_RULES", "jolvex.search.info=true");
    ASSERT_TRUE(jolvex.Start());
    ASSERT_FALSE(jolvex.WaitForBar().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return jolvex.Output().contains("the search index holds"); }));
    // The shortcut opens the search window. Keys typed before "the search has the keyboard"
    // appears could be lost.
    session.XDo({"key", "ctrl+alt+j"});
    ASSERT_FALSE(session.WaitForWindow("^Jolvex 搜索$").isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return jolvex.Output().contains("the search has the keyboard"); }));

    AccessibilityTree tree(bus.Address());
    ASSERT_TRUE(tree.Connected()) << "no accessibility bus";
    // Polls up to 15 seconds until the showing lists' rows, joined with " | ", equal expected. It
    // returns the last reading either way, so a mismatch shows what was read.
    const auto readList = [&](const QString& expected) {
        QStringList read;
        WaitUntil(
            [&] {
                read.clear();
                for (const AccessibilityTree::Node& node : tree.Read("Jolvex"))
                    if (node.role == "list" && node.showing)
                        for (const AccessibilityTree::Node& row : tree.Children(node))
                            read << row.role + ": " + row.name +
                                        (row.description.isEmpty() ? ""
                                                                   : " (" + row.description + ")") +
                                        (row.focused ? " [focused]" : "");
                return read.join(" | ") == expected;
            },
            15000);
        return read.join(" | ");
    };
    // With an empty query the list holds only the hint line.
    EXPECT_EQ(readList(QString::fromUtf8("label: 最近使用的表情会显示在这里")),
              QString::fromUtf8("label: 最近使用的表情会显示在这里"));
    // Typing "wan" is expected to leave 晚安 as the one match, focused as the selected row.
    session.XDo({"type", "wan"});
    const QString goodNight = QString::fromUtf8("list item: 晚安 (文本：晚安) [focused]");
    EXPECT_EQ(readList(goodNight), goodNight);
    // "wanq" matches nothing, so the list falls back to the not-found line.
    session.XDo({"type", "q"});
    EXPECT_EQ(readList(QString::fromUtf8("label: 没有找到")), QString::fromUtf8("label: 没有找到"));
    session.XDo({"key", "Escape"});
    EXPECT_TRUE(session.WaitForNoWindow("^Jolvex 搜索$"));
}

// Under an English locale the program speaks English: the bar, the System menu, a popup's
// reading and a message. The library's own names stay as they are.
TEST_F(AccessibilityTest, UnderAnEnglishLocaleTheInterfaceSpeaksEnglish) {
    // LANGUAGE and LC_ALL would take precedence over LANG, so both are emptied to let en_US.UTF-8
    // choose the English interface.
    jolvex.OverrideEnvironment("LANGUAGE", "");
    jolvex.OverrideEnvironment("LC_ALL", "");
    jolvex.OverrideEnvironment("LANG", "en_US.UTF-8");
    ASSERT_TRUE(jolvex.Start());
    const QString barWindow = jolvex.WaitForBar();
    ASSERT_FALSE(barWindow.isEmpty());
    const QRect bar = session.Geometry(barWindow);
    // The System caption is translated, but 表情 is a folder name from the data and stays, so the
    // width is measured with both.
    EXPECT_EQ(bar.width(), ExpectedBarWidth({QStringLiteral("System"), QStringLiteral("表情")}));
    const QList<QRect> labels = LabelRects(bar, {QStringLiteral("System"), QStringLiteral("表情")});
    AccessibilityTree tree(bus.Address());
    ASSERT_TRUE(tree.Connected()) << "no accessibility bus";
    // Reads the showing popup's cells as "name (description)", skipping separators so that only
    // entries are compared.
    const auto readCells = [&] {
        QList<AccessibilityTree::Node> cells;
        WaitUntil([&] { return !(cells = Cells(tree, tree.Read("Jolvex"))).isEmpty(); }, 15000);
        QStringList read;
        for (const AccessibilityTree::Node& cell : cells)
            if (cell.role != "separator")
                read << cell.name +
                            (cell.description.isEmpty() ? "" : " (" + cell.description + ")");
        return read;
    };

    session.Click(labels[1].center());
    ASSERT_FALSE(session.WaitForWindow("^Jolvex menu$").isEmpty());
    EXPECT_EQ(readCells(), (QStringList{QString::fromUtf8("动物 (Folder)"),
                                        QString::fromUtf8("晚安 (Text)"), "a.png (Picture)"}));
    // Waiting for the closed popup to vanish keeps the next WaitForWindow from finding the old
    // one.
    session.Click(labels[1].center()); // closes it
    ASSERT_TRUE(session.WaitForNoWindow("^Jolvex menu$"));

    session.Click(labels[0].center());
    const QString menu = session.WaitForWindow("^Jolvex menu$");
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(readCells(),
              (QStringList{"Import QQ Emoticons...", "Add/Delete/Organize...", "Start at Login",
                           "Main Menu Order...", "Settings...", "Hide Window", "Clear Recent",
                           "Help", "About Jolvex", "Exit"}));

    // 隐藏窗口 with no tray: the message that says how the bar comes back.
    const QRect system = session.Geometry(menu);
    // SystemRowCentre gives the Hide row's vertical centre within the System popup. Choosing it
    // with no tray opens a message box titled Jolvex.
    session.Click(QPoint(system.x() + 40, system.y() + SystemRowCentre(SystemEntry::Hide)));
    ASSERT_FALSE(session.WaitForWindow("^Jolvex$").isEmpty()) << "no message";
    QStringList said;
    EXPECT_TRUE(WaitUntil(
        [&] {
            said.clear();
            // Only the box's labels and buttons are collected. The last reading stays in said for
            // the failure message.
            for (const AccessibilityTree::Node& node : tree.Read("Jolvex"))
                if (node.showing && (node.role == "label" || node.role == "push button"))
                    said << node.role + ": " + node.name;
            return said.contains("label: Once hidden, start Jolvex again to show the bar.");
        },
        15000))
        << said.join(" | ").toStdString();
    EXPECT_TRUE(said.contains("push button: OK")) << said.join(" | ").toStdString();
}
} // namespace
