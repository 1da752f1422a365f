/*
 * Tests for loadFolderItems and loadTopFolders, which fill a LibraryNode's children from a folder
 * on disk. Each test builds a TempTree, scans it into a fresh node, and reads the result back
 * through Captions and Kinds, which keep child order so that order is checked too. loadFolderItems
 * decides by name, file type and attributes which entries become children and of what kind.
 * loadTopFolders lists only folders and orders them by Order.ini, which it rewrites without stale
 * lines. If that rewrite fails it throws FileError, but the children it found are kept.
 */
#include "library/FolderScan.h"

#include "base/NameCompare.h"
#include "library/LibraryNode.h"
#include "platform/FileSystem.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {
// Child captions in child order, so an equality check also checks sorting.
QStringList Captions(const LibraryNode& node) {
    QStringList captions;
    for (int i = 0; i < node.childCount(); ++i)
        captions << node.child(i)->caption();
    return captions;
}

QList<NodeKind> Kinds(const LibraryNode& node) {
    QList<NodeKind> kinds;
    for (int i = 0; i < node.childCount(); ++i)
        kinds << node.child(i)->kind();
    return kinds;
}

TEST(loadFolderItems, GroupsFoldersThenTextsThenPicturesInNameOrder) {
    TempTree tree;
    for (const char* name :
         {"b.gif", "A.TXT", "a.png", "c.txt", "readme", "z.jpeg", "m.TxT", "Order.ini"})
        tree.Write(name, "x");
    // Overwrites the "x" the loop wrote, so Order.ini holds one line that names nothing in the
    // folder and must be pruned.
    tree.Write("Order.ini", "nothing here\r\n");
    tree.MakeFolder("sub");
    tree.MakeFolder("other");

    LibraryNode node("", tree.Path(), NodeKind::Folder);
    loadFolderItems(&node);

    // Folders come first, then texts, then pictures, each group sorted without regard to case ("A"
    // before "c"). A ".txt" suffix of any case is cut from the caption, while pictures keep their
    // extension. "readme" and Order.ini are not listed at all.
    EXPECT_EQ(Captions(node),
              (QStringList{"other", "sub", "A", "c", "m", "a.png", "b.gif", "z.jpeg"}));
    EXPECT_EQ(Kinds(node),
              (QList<NodeKind>{NodeKind::Folder, NodeKind::Folder, NodeKind::Text, NodeKind::Text,
                               NodeKind::Text, NodeKind::Image, NodeKind::Image, NodeKind::Image}));
    // Every child must point back to the scanned node and carry a path inside the scanned folder.
    for (int i = 0; i < node.childCount(); ++i) {
        EXPECT_EQ(node.child(i)->parent(), &node);
        EXPECT_TRUE(node.child(i)->path().startsWith(tree.Path() + "/"));
    }
    EXPECT_EQ(tree.Read("Order.ini"), QByteArray("\xFF\xFE", 2)); // the stale line was pruned
}

// Table-driven: kind is the expected NodeKind, or empty when the entry must not appear at all.
// Only the last ".txt" is cut ("a.b.txt" gives "a.b", ".txt" gives an empty caption). ".jpe" and
// ".thb" files are skipped, and so are read-only and dot-named folders, though a dot-named picture
// is listed.
TEST(loadFolderItems, NamesAndAttributesDecideTheKind) {
    struct Case {
        const char* name;
        bool folder;
        bool readOnly;
        std::optional<NodeKind> kind; // empty: not listed
        const char* caption;
    };
    const Case cases[] = {
        {"notes.TxT", false, false, NodeKind::Text, "notes"},
        {"x.tar.gif", false, false, NodeKind::Image, "x.tar.gif"},
        {".txt", false, false, NodeKind::Text, ""},
        {"a.b.txt", false, false, NodeKind::Text, "a.b"},
        {"readme", false, false, std::nullopt, nullptr},
        {"photo.jpe", false, false, std::nullopt, nullptr},
        {"smile.gif.thb", false, false, std::nullopt, nullptr},
        {".hidden.png", false, false, NodeKind::Image, ".hidden.png"},
        {"locked", true, true, std::nullopt, nullptr},   // a folder with another bit is no folder
        {"pack.gif", true, true, std::nullopt, nullptr}, // ... nor a picture: nothing to read
        {".secret", true, false, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case, so every scan sees exactly one entry.
        TempTree tree;
        if (c.folder)
            tree.MakeFolder(c.name);
        else
            tree.Write(c.name, "x");
        if (c.readOnly)
            tree.SetReadOnly(c.name, true);
        LibraryNode node("", tree.Path(), NodeKind::Folder);
        loadFolderItems(&node);
        if (!c.kind) {
            EXPECT_EQ(node.childCount(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(node.childCount(), 1) << c.name;
        EXPECT_EQ(node.child(0)->kind(), *c.kind) << c.name;
        EXPECT_EQ(node.child(0)->caption(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(node.child(0)->path(), tree / c.name);
    }
}

// A folder that does not exist yields no children instead of an error.
TEST(loadFolderItems, MissingFolderGivesNoChildren) {
    TempTree tree;
    LibraryNode node("", tree / "gone", NodeKind::Folder);
    loadFolderItems(&node);
    EXPECT_EQ(node.childCount(), 0);
}

class TopFolders : public ::testing::Test {
protected:
    // root is built from tree.Path(), so tree must be declared before root; members are
    // initialised in declaration order.
    TopFolders() : root("", tree.Path(), NodeKind::Folder) {}
    TempTree tree;
    LibraryNode root;
};

TEST_F(TopFolders, OnlyPlainFoldersBecomeLabels) {
    tree.MakeFolder(QString::fromUtf8("表情"));
    tree.MakeFolder("locked");
    tree.SetReadOnly("locked", true);
    tree.Write("loose.gif", "x");
    tree.Write("note.txt", "x");

    // Only the writable folder "表情" becomes a child; the read-only folder and the loose files are
    // ignored.
    loadTopFolders(&root);
    EXPECT_EQ(Captions(root), QStringList{QString::fromUtf8("表情")});

    // The second call replaces the children rather than appending, so the list is unchanged.
    loadTopFolders(&root); // a rebuild gives the same tree
    EXPECT_EQ(Captions(root), QStringList{QString::fromUtf8("表情")});
}

TEST_F(TopFolders, EmptyDataFolderLeavesNoChild) {
    // A child left from before must vanish, so loadTopFolders clears the node before it lists.
    root.addChild("stale", tree / "stale", NodeKind::Folder);
    loadTopFolders(&root);
    EXPECT_EQ(root.childCount(), 0);
}

// The empty line stands where the System label goes among the folders, in files written by
// earlier versions: it orders nothing and stays.
TEST_F(TopFolders, RootOrderFileOrdersFoldersAndKeepsItsEmptyLine) {
    for (const char* name : {"a", "b", "c"})
        tree.MakeFolder(name);
    // Listed folders come first in file order (c, then a), and unlisted b follows. "gone" names no
    // folder and is pruned, while the empty line is kept.
    tree.Write("Order.ini", Utf16LeLines({"c", "", "a", "gone"}));

    loadTopFolders(&root);
    EXPECT_EQ(Captions(root), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(tree.Read("Order.ini"), Utf16LeLines({"c", "", "a"})) << "only the stale line went";
}

TEST_F(TopFolders, OrderFileThatCannotBeWrittenBackReportsAndKeepsTheFoldersFound) {
    for (const char* name : {"a", "b"})
        tree.MakeFolder(name);
    tree.Write("Order.ini", Utf16LeLines({"", "b", "gone"}));
    // A read-only Order.ini makes the write-back fail after the children have already been built.
    tree.SetReadOnly("Order.ini", true);

    EXPECT_THROW(loadTopFolders(&root), FileError);
    EXPECT_EQ(Captions(root), (QStringList{"b", "a"}));
    EXPECT_EQ(tree.Read("Order.ini"), Utf16LeLines({"", "b", "gone"}));
}

TEST(loadTopFolders, FoldersComeInNameOrderWhateverTheFileSystemsOrder) {
    TempTree tree;
    const QStringList created{"beta", "文字", "动物", "表情", "zeta", "Gamma", "Alpha"};
    for (const QString& name : created)
        tree.MakeFolder(name);
    LibraryNode root("", tree.Path(), NodeKind::Folder);
    loadTopFolders(&root);
    // Latin names come first, sorted without case. The Chinese names follow as 动物, 文字, 表情, which
    // is not their pinyin order.
    EXPECT_EQ(Captions(root),
              (QStringList{"Alpha", "beta", "Gamma", "zeta", "动物", "文字", "表情"}));
}

TEST(loadFolderItems, OnlyRegularFilesArePicturesOrSnippets) {
    TempTree tree;
    tree.Write("real.gif", "x");
    tree.Write("note.txt", "x");
    // A named pipe with a picture name and one with a snippet name; neither is a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree / "管.gif").constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree / "pipe.txt").constData(), 0644), 0);
    // A symlink to a device is left out, but alias.gif, a symlink to a regular file, is listed
    // like the file itself.
    ASSERT_TRUE(QFile::link("/dev/zero", tree / "zero.png"));
    ASSERT_TRUE(QFile::link(tree / "real.gif", tree / "alias.gif"));
    LibraryNode node("", tree.Path(), NodeKind::Folder);
    loadFolderItems(&node);
    EXPECT_EQ(Captions(node), (QStringList{"note", "alias.gif", "real.gif"}));
    EXPECT_THROW(readWholeFile(tree / "管.gif"), FileError) << "a pipe is never read";
    EXPECT_THROW(readWholeFile(tree / "zero.png"), FileError) << "nor a device";
}

TEST(loadFolderItems, NamesThatAreNotValidUtf8AreLeftOut) {
    TempTree tree;
    tree.Write("good.gif", "x");
    // "表情" in GBK, as an old unpacking tool leaves it.
    const QByteArray gbk = QFile::encodeName(tree.Path()) + "/\xb1\xed\xc7\xe9.gif";
    const int fd = ::open(gbk.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    LibraryNode node("", tree.Path(), NodeKind::Folder);
    loadFolderItems(&node);
    EXPECT_EQ(Captions(node), QStringList{"good.gif"});
}
} // namespace
