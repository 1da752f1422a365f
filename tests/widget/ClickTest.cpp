#include "PopupFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {
class Click : public PopupFixture {
protected:
    void TearDown() override {
        drag.finish();
        PopupFixture::TearDown();
    }
};

// A menu of commands of the test's own, as the bar's System label shows the System menu.
class Commands : public Click {
protected:
    void SetUp() override {
        Click::SetUp();
        line.setSeparator(true);
        QObject::connect(&about, &QAction::triggered, [this] {
            ran = true;
            popupOpenWhileRunning = menu->isVisible();
        });
        menu->setCommands({&help, &line, &other, &about}, true);
        menu->setLabelRight(0);
        menu->setOpenAbove(-1);
        menu->fill(10, 30);
        menu->show();
    }
    QAction help{QString::fromUtf8("使用帮助")};
    QAction line;
    QAction other{QString::fromUtf8("其他")};
    QAction about{QString::fromUtf8("关于Jolvex")};
    bool ran = false;
    bool popupOpenWhileRunning = true;
};

TEST_F(Commands, ACommandClosesThePopupsBeforeItRuns) {
    ASSERT_EQ(View().cell(3).caption, QString::fromUtf8("关于Jolvex"));
    ClickCell(3);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(popupOpenWhileRunning);
}

TEST_F(Click, TheSystemMenuShowsTheSystemCommandsAndTheirChecks) {
    commands->command(QString::fromUtf8("隐藏窗口"))->setChecked(true);
    OpenSystemMenu(10, 30);
    QStringList rows;
    for (int i = 0; i < View().cellCount(); ++i)
        rows << View().cell(i).caption + (View().cell(i).checked ? "✓" : "");
    EXPECT_EQ(rows, QStringList({"导入QQ表情文件...", "添加/删除/整理...", "开机时启动", "-",
                                 "主菜单顺序调整...", "设置...", "隐藏窗口✓", "清除最近使用", "-",
                                 "使用帮助", "关于Jolvex", "-", "退出"}));
    commands->command(QString::fromUtf8("隐藏窗口"))->setChecked(false);
}

// Without a window system that takes synthetic keys (here: none at all) the snippet is only
// copied, and the note beside the bar asks the user for Ctrl+V; no message box.
TEST_F(Click, ASnippetThatCouldNotBePastedLeavesTheNoteBesideTheBar) {
    bar->show();
    Open(Folder("top", 1, 0), 10, 30);
    menu->show();
    ClickCell(0);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->geometry().top(), bar->frameGeometry().bottom() + 3);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("text"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The next popup takes the note away.
    menu->show();
    EXPECT_FALSE(notice->isVisible());
}

// A picture that cannot be decoded is not pasted, and the note beside the bar says why.
TEST_F(Click, APictureThatCannotBeDecodedIsNamedInTheNoteWithTheReason) {
    bar->show();
    QGuiApplication::clipboard()->setText("before");
    Open(Folder("top", 0, 1), 10, 30); // p000.gif holds three letters
    menu->show();
    ClickCell(0);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(notice->isVisible());
    // The decoder's own words follow.
    EXPECT_TRUE(
        notice->text().startsWith(QString::fromUtf8("无法粘贴 \"p000.gif\"：GIF 文件无法解码：")))
        << notice->text().toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "nothing pasted";
    EXPECT_EQ(nodes->recentNode(), nullptr) << "nor remembered as used";
}

TEST_F(Click, AFolderOpensItsSubmenuAtOnceAndThePopupsStay) {
    Open(Folder("top", 0, 0, 2), 10, 30);
    menu->show();
    QCursor::setPos(CellCentre(1));
    ClickCell(1);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(View().hoverTimer().interval(), 1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return menu->submenu() && menu->submenu()->isVisible(); }, 1000));
    EXPECT_EQ(menu->submenu()->node(), menu->node()->child(1));
}

TEST_F(Commands, NothingHappensWhileDraggingOrOnThePlaceholderOrASeparator) {
    // A drag began from the press; its button comes up over the command.
    const QPoint about = View().cellRect(3).center();
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, about);
    drag.start("x");
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, about);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(menu->isVisible());
    drag.finish();
    ClickCell(1); // a separator
    EXPECT_TRUE(menu->isVisible());
    // Pressed on one command, released on another.
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, View().cellRect(2).center());
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, about);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(menu->isVisible());

    Open(Folder("empty", 0, 0), 10, 30);
    ClickCell(0);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(View().hoverTimer().isActive());
}

TEST_F(Click, ThePressHidesThePreviewAndRecordsThePressPoint) {
    Open(Folder("top", 1, 0), 10, 30);
    menu->show();
    preview->showText(menu->font(), "preview", QPoint(10, 10));
    const QPoint inside = View().cellRect(0).topLeft() + QPoint(5, 5);
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(drag.isPressed());
    EXPECT_EQ(drag.pressPoint(), View().mapToGlobal(inside));
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_FALSE(drag.isPressed());
}
} // namespace
