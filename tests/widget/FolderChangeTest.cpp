// An open popup follows what another program does in its folder.
#include "PopupFixture.h"

#include <QFile>
#include <QSignalSpy>

namespace {
class FolderChange : public PopupFixture {};

TEST_F(FolderChange, AnOpenPopupShowsEntriesAddedAndRemovedByAnotherProgram) {
    LibraryNode* folder = Folder("表情", 2, 0);
    Open(folder, 100, 100);
    menu->show();
    ASSERT_EQ(View().cellCount(), 2);
    library.Write("表情/t002.txt", "new");
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().cellCount() == 3; }, 5000))
        << "the new snippet did not show";
    ASSERT_TRUE(QFile::remove(library / "表情/t000.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().cellCount() == 2; }, 5000))
        << "the removed snippet stayed";
    EXPECT_TRUE(menu->isVisible());
}

// Thumbnails written beside the pictures change the folder but not its entries: the popup
// keeps its entries, and the hovered one stays hovered.
TEST_F(FolderChange, AFileThatIsNoEntryLeavesThePopupAsItIs) {
    LibraryNode* folder = Folder("表情", 2, 0);
    Open(folder, 100, 100);
    menu->show();
    LibraryNode* first = folder->child(0);
    QSignalSpy told(nodes.get(), &Library::folderChanged);
    library.Write("表情/t000.txt.thb", "a thumbnail");
    ASSERT_TRUE(told.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(folder->child(0), first) << "the popup read its entries again";
    EXPECT_FALSE(nodes->loadFolder(folder)) << "the next opening would read the folder again";
}

// A copy of many files into the folder is told a few times while it lasts, not once a file.
TEST_F(FolderChange, ABurstOfChangesIsToldAFewTimesNotOnceAFile) {
    LibraryNode* folder = Folder("表情", 1, 0);
    Open(folder, 100, 100);
    menu->show();
    QSignalSpy told(nodes.get(), &Library::folderChanged);
    constexpr int kFiles = 200;
    for (int i = 0; i < kFiles; ++i)
        library.Write(QString("表情/n%1.txt").arg(i, 3, 10, QChar('0')), "n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().cellCount() == kFiles + 1; }, 10000))
        << View().cellCount() << " entries shown";
    EXPECT_GE(told.count(), 1);
    EXPECT_LT(told.count(), kFiles / 4);
}

// Nothing changes under a popup the user is busy in: the change shows at the next opening.
TEST_F(FolderChange, APopupWithAnOpenSubmenuWaitsForItsNextOpening) {
    LibraryNode* folder = Folder("表情", 1, 0, 1);
    Open(folder, 100, 100);
    menu->show();
    ASSERT_EQ(View().cellCount(), 2);
    MoveToCell(0); // the folder d000: its submenu opens
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->submenu() && menu->submenu()->isVisible(); },
                                5000));
    QSignalSpy told(nodes.get(), &Library::folderChanged);
    library.Write("表情/t001.txt", "new");
    ASSERT_TRUE(told.wait(5000));
    EXPECT_EQ(View().cellCount(), 2) << "refilled under the open submenu";
    EXPECT_TRUE(menu->submenu()->isVisible());
    menu->hide();
    Open(folder, 100, 100);
    EXPECT_EQ(View().cellCount(), 3);
}
} // namespace
