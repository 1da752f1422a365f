// A folder read once is not read again until it changes, whoever changes it.
#include "library/Library.h"

#include "platform/FileSystem.h"
#include "support/TempTree.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class FolderLoad : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Write("数据/表情/a.txt", "a");
        tree.Write("数据/表情/b.txt", "b");
        library = std::make_unique<Library>(tree / "数据");
        folder = std::make_unique<LibraryNode>("表情", tree / "数据/表情", NodeKind::Folder);
    }
    QStringList Captions() const {
        QStringList captions;
        for (int i = 0; i < folder->childCount(); ++i)
            captions << folder->child(i)->caption();
        return captions;
    }

    TempTree tree;
    std::unique_ptr<Library> library;
    std::unique_ptr<LibraryNode> folder;
};

TEST_F(FolderLoad, AnUnchangedFolderIsReadOnce) {
    EXPECT_TRUE(library->loadFolder(folder.get()));
    LibraryNode* first = folder->child(0);
    EXPECT_FALSE(library->loadFolder(folder.get())) << "read again though unchanged";
    EXPECT_EQ(folder->child(0), first) << "the same nodes, not new ones";
    EXPECT_TRUE(library->loadFolder(folder.get(), true)) << "a reread is asked for";
    EXPECT_EQ(Captions(), QStringList({"a", "b"}));
}

// A change at once, in the same turn of the event loop (this program's own write), and one
// the watch alone can tell: the folder's time put back as it was.
TEST_F(FolderLoad, AChangedFolderIsReadAgain) {
    ASSERT_TRUE(library->loadFolder(folder.get()));
    tree.Write("数据/表情/c.txt", "c");
    EXPECT_TRUE(library->loadFolder(folder.get()));
    EXPECT_EQ(Captions(), QStringList({"a", "b", "c"}));

    const auto before = fileWriteTime(tree / "数据/表情");
    ASSERT_TRUE(before);
    ASSERT_TRUE(QFile::remove(tree / "数据/表情/a.txt"));
    ASSERT_TRUE(setFileWriteTime(tree / "数据/表情", *before));
    EXPECT_TRUE(QTest::qWaitFor([&] { return library->loadFolder(folder.get()); }, 5000))
        << "the watch did not tell";
    EXPECT_EQ(Captions(), QStringList({"b", "c"}));
}
} // namespace

// The controller acts on a folder by its path: the library finds the folder's node among those
// read, at any depth, and nothing for a folder never read or for 最近使用, which has no path.
TEST(LoadedFolder, IsFoundByPathAmongTheFoldersRead) {
    TempTree tree;
    tree.Write("数据/表情/动物/猫/a.txt", "a");
    tree.Write("数据/表情2/b.txt", "b");
    Library library(tree / "数据", tree / "Recent.txt");
    library.reloadTopFolders();
    LibraryNode* faces = library.loadedFolder(tree / "数据/表情");
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->caption(), "表情");
    EXPECT_EQ(library.loadedFolder(tree / "数据/表情2")->caption(), "表情2")
        << "a name that begins like another's is not inside it";
    EXPECT_EQ(library.loadedFolder(tree / "数据/表情/动物"), nullptr) << "not read yet";

    library.loadFolder(faces);
    LibraryNode* animals = library.loadedFolder(tree / "数据/表情/动物");
    ASSERT_NE(animals, nullptr);
    library.loadFolder(animals);
    EXPECT_EQ(library.loadedFolder(tree / "数据/表情/动物/猫")->parent(), animals);
    EXPECT_EQ(library.loadedFolder(tree / "数据/表情/动物/a.txt"), nullptr);
    EXPECT_EQ(library.loadedFolder(tree / "数据"), nullptr) << "the library itself is no entry";

    library.notePasted(tree / "数据/表情2/b.txt");
    ASSERT_NE(library.recentNode(), nullptr);
    EXPECT_EQ(library.loadedFolder(QString()), nullptr) << "最近使用 has no path";
}
