#include "PopupFixture.h"

#include "bar/BarLabel.h"
#include "bar/BarSkin.h"

#include <QFontMetrics>

#include <functional>

namespace {
class MenuBar : public PopupFixture {
protected:
    QList<BarLabel*> SortedLabels() const {
        QList<BarLabel*> labels = bar->labels();
        std::sort(labels.begin(), labels.end(),
                  [](BarLabel* a, BarLabel* b) { return a->x() < b->x(); });
        return labels;
    }
    // Drags the bar as the skin handlers see it: press at `from`, one move, release there.
    void Drag(QPoint from, QPoint to) {
        bar->skinPressed(from);
        bar->skinDragged(to);
        bar->skinReleased(to);
    }
};

TEST_F(MenuBar, LabelsArePackedEdgeToEdgeTenWiderThanTheirCaptions) {
    for (const char* name : {"表情", "Words & more", "动物"})
        library.MakeFolder(QString::fromUtf8(name));
    loadTopFolders(root());
    bar->rebuildLabels();
    bar->rebuildLabels(); // a rebuild leaves one label per node
    const QList<BarLabel*> labels = SortedLabels();
    ASSERT_EQ(labels.size(), root()->childCount() + 1) << "the System menu's label first";
    EXPECT_EQ(labels[0]->caption(), QString::fromUtf8("系统"));
    EXPECT_EQ(labels[0]->nodeIndex(), BarLabel::SystemMenuIndex);
    int x = 7;
    for (int i = 0; i < labels.size(); ++i) {
        BarLabel* label = labels[i];
        if (i > 0) {
            EXPECT_EQ(label->nodeIndex(), i - 1);
            EXPECT_EQ(label->caption(), root()->child(i - 1)->caption());
        }
        const QSize caption = QFontMetrics(barFont()).size(Qt::TextShowMnemonic, label->caption());
        EXPECT_EQ(label->geometry(), QRect(x, 4, caption.width() + 10, 18)) << i;
        x += label->width();
    }
    EXPECT_EQ(bar->size(), QSize(x + 7, 26));
    const auto* skin = bar->findChild<BarSkin*>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->geometry(), QRect(0, 0, x + 7, 26)) << "the skin stretches under the labels";
}

TEST_F(MenuBar, PlacementFromTheSavedPosition) {
    loadTopFolders(root());
    const int screen = screenRect().width();
    bar->rebuildLabels();
    const int width = bar->width();
    const struct {
        bool saved;
        int left, top;
        int expectedLeft;
    } cases[] = {
        {false, -1, 0, (screen - width) / 2},
        {false, 300, 40, (screen - width) / 2}, // no saved Left: centred, at the saved Top
        {true, 100, 40, 100},
        {true, screen + 700, 30, screen - width},
        {true, screen - width, 0, screen - width}, // touching the edge counts as past it
        {true, -50, 0, 0},
    };
    for (const auto& c : cases) {
        bar->setPlacement({c.saved, c.left, c.top});
        bar->rebuildLabels();
        EXPECT_EQ(bar->pos(), QPoint(c.expectedLeft, c.top)) << c.saved << " " << c.left;
        EXPECT_EQ(bar->placement().left, c.expectedLeft);
    }
}

TEST_F(MenuBar, DraggingSnapsAndTheDeadZoneAppliesToTheFirstDragOnly) {
    loadTopFolders(root());
    bar->setPlacement({true, 200, 100});
    bar->rebuildLabels();
    const int screen = screenRect().width();

    Drag(QPoint(500, 500), QPoint(505, 495)); // 5 pixels: inside the dead zone
    EXPECT_EQ(bar->pos(), QPoint(200, 100));
    EXPECT_EQ(bar->placement().left, 200);
    Drag(QPoint(500, 500), QPoint(506, 500));
    EXPECT_EQ(bar->pos(), QPoint(206, 100));
    Drag(QPoint(500, 500), QPoint(501, 500)); // after the first drag any move counts
    EXPECT_EQ(bar->pos(), QPoint(207, 100));

    const struct {
        QPoint move;
        QPoint expected;
    } cases[] = {
        {{0, -85}, {207, 0}},                      // Top 15 snaps to 0
        {{0, 16}, {207, 16}},                      // 16 stays
        {{0, -100}, {207, 0}},                     // above the screen: 0
        {{0, 5000}, {207, 5000}},                  // below the screen: stays
        {{-400, -5000}, {0, 0}},                   // beyond the left edge
        {{screen, 0}, {screen - bar->width(), 0}}, // beyond the right edge
    };
    for (const auto& c : cases) {
        Drag(QPoint(500, 500), QPoint(500, 500) + c.move);
        EXPECT_EQ(bar->pos(), c.expected) << c.move.x() << "," << c.move.y();
        EXPECT_EQ(bar->placement().left, c.expected.x());
        EXPECT_EQ(bar->placement().top, c.expected.y()) << "a release keeps both edges";
    }
}

// Whatever rebuilds the labels (the first paste adds 最近使用, clearing takes it away, a new
// order) keeps the bar where it was put: at its first centred place, at the saved one, or
// where the user dragged it.
TEST_F(MenuBar, RebuildingTheLabelsKeepsTheBarWhereItWasPut) {
    library.MakeFolder("one");
    library.MakeFolder("two");
    library.Write("one/a.txt", "a");
    const QString pasted = library / "one/a.txt";
    const int screen = screenRect().width();
    const struct {
        const char* what;
        BarPlacement start;
        bool pastedBefore;
        bool drag;
        std::function<void()> rebuild;
    } cases[] = {
        {"a paste adds 最近使用, no Options.ini",
         {},
         false,
         true,
         [&] { nodes->notePasted(pasted); }},
        {"a paste adds 最近使用, saved place",
         {true, 100, 200},
         false,
         true,
         [&] { nodes->notePasted(pasted); }},
        {"清除最近使用", {true, 100, 200}, true, true, [&] { nodes->clearRecent(); }},
        {"a new order",
         {true, 100, 200},
         false,
         true,
         [&] {
             commands->saveTopOrder({"two", "one"});
         }},
        {"a paste without any drag: centred once",
         {},
         false,
         false,
         [&] { nodes->notePasted(pasted); }},
    };
    for (const auto& c : cases) {
        nodes->clearRecent();
        if (c.pastedBefore)
            nodes->notePasted(pasted);
        bar->setPlacement(c.start);
        nodes->reloadTopFolders();
        if (c.drag)
            Drag(bar->pos() + QPoint(10, 10), QPoint(182 + 10, 300 + 10));
        const QPoint before = bar->pos();
        if (c.drag)
            ASSERT_EQ(before, QPoint(182, 300)) << c.what;
        else
            ASSERT_EQ(before, QPoint((screen - bar->width()) / 2, 0)) << c.what;
        c.rebuild();
        EXPECT_EQ(bar->pos(), before) << c.what;
        EXPECT_EQ(bar->placement().left, before.x()) << c.what;
        EXPECT_EQ(bar->placement().top, before.y()) << c.what;
    }
}

TEST_F(MenuBar, ABarThatGrowsAtTheRightEdgeStaysOnTheScreen) {
    library.MakeFolder("one");
    library.Write("one/a.txt", "a");
    nodes->reloadTopFolders();
    const int screen = screenRect().width();
    Drag(bar->pos() + QPoint(5, 5), QPoint(screen + 100, 405)); // kept at the right edge
    const int narrow = bar->width();
    ASSERT_EQ(bar->pos(), QPoint(screen - narrow, 400));
    nodes->notePasted(library / "one/a.txt"); // 最近使用 widens the bar
    ASSERT_GT(bar->width(), narrow);
    EXPECT_EQ(bar->pos(), QPoint(screen - bar->width(), 400));
}

// A release saves the place at once, both edges, so that a session that ends without Exit
// keeps it; a release where the bar already stood writes nothing.
TEST_F(MenuBar, AReleaseAtANewPlaceSavesItToOptionsIni) {
    const QString options =
        AppPaths::forProgramFolder(library.Path(), UserEnvironment()).optionsFile;
    library.MakeFolder("one");
    bar->setPlacement({true, 100, 200});
    nodes->reloadTopFolders();
    Drag(QPoint(110, 210), QPoint(610, 360));
    BarPlacement saved;
    loadBarPlacement(options, saved);
    EXPECT_TRUE(saved.hasSavedPosition);
    EXPECT_EQ(QPoint(saved.left, saved.top), QPoint(600, 350));

    ASSERT_TRUE(QFile::remove(options));
    Drag(QPoint(610, 360), QPoint(610, 360)); // released where it stood
    EXPECT_FALSE(QFile::exists(options));
}

// Under openbox the window system may report the frame's place from before the frame was
// moved, and nothing after: the bar asks again for where it was put, once per place asked for.
TEST_F(MenuBar, APlaceReportedOtherThanTheOneAskedForIsAskedForAgainOnce) {
    loadTopFolders(root());
    bar->setPlacement({true, 200, 100});
    bar->rebuildLabels();
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    ASSERT_EQ(bar->pos(), QPoint(200, 100));

    bar->move(0, 0); // as a stale report would set it
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->pos() == QPoint(200, 100); }, 2000));
    EXPECT_EQ(bar->requestedPosition(), QPoint(200, 100));

    bar->move(0, 0); // a window manager that keeps the bar there
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->pos(), QPoint(0, 0)) << "asked again once only";

    Drag(QPoint(500, 500), QPoint(520, 500)); // a new place asked for
    ASSERT_EQ(bar->pos(), QPoint(220, 100));
    bar->move(0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->pos() == QPoint(220, 100); }, 2000));
}

TEST_F(MenuBar, LabelsHighlightAndThePopupSwitchesWithThePointer) {
    Folder("a", 1, 0);
    Folder("b", 2, 0);
    bar->rebuildLabels();
    bar->show();
    const QList<BarLabel*> labels = SortedLabels();
    ASSERT_EQ(labels.size(), 3);

    bar->labelEntered(labels[1]);
    EXPECT_TRUE(labels[1]->isHighlighted());
    EXPECT_FALSE(menu->isVisible()) << "pointing opens nothing";
    bar->labelLeft(labels[1]);
    EXPECT_FALSE(labels[1]->isHighlighted());

    bar->labelEntered(labels[1]);
    bar->labelPressed(labels[1], Qt::RightButton);
    EXPECT_FALSE(menu->isVisible()) << "only the left button opens";
    bar->labelPressed(labels[1], Qt::LeftButton);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->node(), root()->child(0));
    EXPECT_EQ(menu->pos(), labels[1]->mapToGlobal(QPoint(0, 0)) + QPoint(0, 22));
    EXPECT_EQ(menu->labelRight(), labels[1]->mapToGlobal(QPoint(labels[1]->width(), 0)).x());
    EXPECT_TRUE(bar->outsideWatchActive());
    bar->labelLeft(labels[1]);
    EXPECT_TRUE(labels[1]->isHighlighted()) << "keeps its highlight while the popup is open";

    bar->labelEntered(labels[2]);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->node(), root()->child(1));
    EXPECT_FALSE(labels[1]->isHighlighted());
    EXPECT_TRUE(labels[2]->isHighlighted());

    QCursor::setPos(bar->mapToGlobal(QPoint(bar->width() + 50, 300)));
    bar->labelPressed(labels[2], Qt::LeftButton); // a second press closes
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(labels[2]->isHighlighted()) << "the pointer is elsewhere: normal look";
    EXPECT_FALSE(bar->outsideWatchActive());
}
// A bar near the bottom edge opens its popups above itself, and their submenus upwards from
// their row: the side with more room wins.
TEST_F(MenuBar, PopupsOpenOnTheSideOfTheBarWithMoreRoom) {
    LibraryNode* folder = Folder("a", 3, 0, 2);
    library.Write("a/d000/x.txt", "x");
    library.Write("a/d000/y.txt", "y");
    ASSERT_NE(folder, nullptr);
    bar->show();
    const QRect screen = screenRect();
    const int bottom = screen.y() + screen.height();
    const int barHeight = bar->height();
    const struct {
        int barTop;
        bool above;
    } cases[] = {
        {screen.y(), false},
        {screen.y() + screen.height() / 2 - 100, false},
        {screen.y() + screen.height() / 2 + 100, true},
        {bottom - barHeight, true}, // the bar at the bottom edge
    };
    for (const auto& c : cases) {
        menu->hide();
        Drag(bar->pos() + QPoint(3, 3), QPoint(300, c.barTop) + QPoint(3, 3));
        ASSERT_EQ(bar->pos().y(), c.barTop < screen.y() + 16 ? screen.y() : c.barTop);
        const int barTop = bar->pos().y();
        BarLabel* label = SortedLabels()[1];
        bar->labelPressed(label, Qt::LeftButton);
        ASSERT_TRUE(menu->isVisible()) << c.barTop;
        EXPECT_EQ(menu->openedUpward(), c.above) << c.barTop;
        EXPECT_EQ(menu->height(), 5 * 22 + 4) << c.barTop << ": every row shows";
        if (c.above)
            EXPECT_EQ(menu->geometry().bottom() + 1, barTop) << "ends at the bar's top edge";
        else
            EXPECT_EQ(menu->y(), barTop + barHeight) << "under the bar";

        emit menu->view().rested(0); // the first sub-folder's submenu
        FolderPopup* sub = menu->submenu();
        ASSERT_TRUE(sub && sub->isVisible()) << c.barTop;
        const QRect row = menu->view().cellRect(0).translated(menu->view().mapToGlobal(QPoint()));
        if (c.above)
            EXPECT_EQ(sub->geometry().bottom() + 1, row.bottom() + 1 + 2) << "upwards from the row";
        else
            EXPECT_EQ(sub->y(), row.top() - 2) << "downwards from the row";
    }
}
} // namespace
