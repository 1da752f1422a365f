/*
 * Tests the file helpers: recursive listing, moves that never overwrite a taken name, folder
 * deletion, text loading with its encoding guess and line break rules, and copying into a library.
 * Each test builds its files in temporary TempTree folders and checks the result on disk, and
 * moveNoReplace and moveIntoFolder are also tried across two file systems. Those tests need a
 * second folder on another mount and are skipped when none can be made.
 */
#include "base/FileRoutines.h"

#include "platform/FileSystem.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// listFilesRecursive appends to the list it is given, so "kept" stays first. The top level is
// taken in name order and sub's files appear in sub's place, after c.gif; the empty folder adds
// nothing.
TEST(listFilesRecursive, DepthFirstWhereTheSubFolderWasMet) {
    TempTree tree;
    tree.Write("a.gif");
    tree.Write("sub/b.gif");
    tree.Write("sub/deeper/d.gif");
    tree.Write("c.gif");
    tree.MakeFolder("empty");
    QStringList list{"kept"};
    listFilesRecursive(tree.Path(), list);

    // The top level in name order, with sub's files in sub's place.
    EXPECT_EQ(list, (QStringList{"kept", tree / "a.gif", tree / "c.gif", tree / "sub/b.gif",
                                 tree / "sub/deeper/d.gif"}));
    // Five entries confirm that nothing beyond these paths, such as a folder entry, was added.
    EXPECT_EQ(list.size(), 5);
}

// A link to a folder and a folder whose permission bits differ are listed as entries themselves
// and not entered, so neither secret.gif nor inner.gif appears. A missing folder and an empty one
// add nothing.
TEST(listFilesRecursive, LinksAndFoldersWithOtherBitsAreListedNotEntered) {
    TempTree tree;
    TempTree outside;
    outside.Write("secret.gif");
    ASSERT_TRUE(QFile::link(outside.Path(), tree / "link"));
    tree.Write("locked/inner.gif");
    tree.SetReadOnly("locked", true);
    QStringList list;
    listFilesRecursive(tree.Path(), list);
    list.sort();
    EXPECT_EQ(list, (QStringList{tree / "link", tree / "locked"}));

    QStringList none;
    listFilesRecursive(tree / "missing", none);
    tree.MakeFolder("blank");
    listFilesRecursive(tree / "blank", none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(moveNoReplace, NeverOverwritesATakenName) {
    TempTree tree;
    tree.Write("from/a.gif", "moved");
    tree.Write("to/a.gif", "original");
    tree.Write("to/a (2).gif", "second");
    // a.gif and "a (2).gif" are both taken, so the moved file lands as "a (3).gif" and neither
    // other file changes.
    EXPECT_TRUE(moveNoReplace(tree / "from/a.gif", tree / "to/a.gif").done());
    EXPECT_EQ(tree.Read("to/a.gif"), "original");
    EXPECT_EQ(tree.Read("to/a (2).gif"), "second");
    EXPECT_EQ(tree.Read("to/a (3).gif"), "moved");
    EXPECT_TRUE(tree.Names("from").isEmpty());
}

TEST(moveIntoFolder, TheFolderReceivesTheItemUnderItsOwnName) {
    TempTree tree;
    tree.Write("pack/x.txt", "x");
    tree.MakeFolder("library");
    EXPECT_EQ(moveIntoFolder(tree / "pack", tree / "library").path, tree / "library/pack");
    EXPECT_EQ(tree.Read("library/pack/x.txt"), "x");
    // The second call finds the source gone and reports NotFound with the source's path.
    const FileOutcome again = moveIntoFolder(tree / "pack", tree / "library");
    EXPECT_FALSE(again.done()) << "the source is gone";
    const std::optional<FileError>& error = again.error;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->problem(), FileProblem::NotFound);
    EXPECT_EQ(error->path(), tree / "pack");
}

// Any entry at the target path counts as taken, whether folder, file or link; a "(2)" that is
// taken is skipped, so d.gif goes on to "(3)". The percent signs are kept literally when the
// number is added.
TEST(moveNoReplace, ATakenFullPathGetsAFreeNameWhateverIsThere) {
    TempTree tree;
    TempTree outside;
    tree.MakeFolder("dst/faces");                                 // a folder
    tree.Write("dst/b.gif", "old");                               // a file
    ASSERT_TRUE(QFile::link(outside.Path(), tree / "dst/c.gif")); // a link to a folder outside
    tree.Write("dst/d (2).gif", "taken too");
    tree.Write("dst/50%1 off%2.gif", "old"); // names that look like text placeholders
    tree.Write("dst/%2%3", "old");
    const struct {
        const char* from;
        const char* to;
        const char* landed;
    } cases[] = {
        {"src/faces", "dst/faces", "dst/faces (2)"},
        {"src/b.gif", "dst/b.gif", "dst/b (2).gif"},
        {"src/c.gif", "dst/c.gif", "dst/c (2).gif"},
        {"src/d.gif", "dst/d.gif", "dst/d.gif"},
        {"src/d2/d.gif", "dst/d.gif", "dst/d (3).gif"}, // "(2)" is taken: made from the name
        {"src/50%1 off%2.gif", "dst/50%1 off%2.gif", "dst/50%1 off%2 (2).gif"},
        {"src/%2%3", "dst/%2%3", "dst/%2%3 (2)"},
    };
    for (const auto& c : cases) {
        // The folder case writes a file inside so the source exists as a folder.
        if (QString(c.from).endsWith("faces"))
            tree.Write(QString(c.from) + "/a.gif", "new");
        else
            tree.Write(c.from, "new");
        EXPECT_TRUE(moveNoReplace(tree / c.from, tree / c.to).done()) << c.from;
        EXPECT_TRUE(QFileInfo::exists(tree / c.landed)) << c.landed;
        EXPECT_FALSE(QFileInfo::exists(tree / c.from)) << c.from;
    }
    EXPECT_EQ(tree.Read("dst/b.gif"), "old");
    // The existing faces folder stays empty, so the moved folder was numbered and never put inside
    // it; the folder behind the link stays empty too.
    EXPECT_EQ(tree.Names("dst/faces"), QStringList{}) << "never moved into the folder";
    EXPECT_EQ(outside.Names(), QStringList{}) << "never through the link";
}

// A folder template on another file system than the temporary folders of TempTree.
QString OtherFileSystemTemplate() {
    // Uses /tmp when the temporary folder is already /dev/shm, otherwise /dev/shm, so the two
    // differ.
    return QDir::tempPath() == "/dev/shm" ? "/tmp/jolvex-XXXXXX" : "/dev/shm/jolvex-XXXXXX";
}

TEST(moveNoReplace, AcrossFileSystemsKeepsContentsAndTimes) {
    QTemporaryDir other(OtherFileSystemTemplate());
    TempTree tree;
    if (!other.isValid())
        GTEST_SKIP() << "no second file system to move to";
    tree.Write("pack/a.gif", "picture");
    tree.Write("pack/a.gif.thb", "thumb");
    // The write time is set on the thumbnail so the cross-device copy can be checked to keep it
    // exactly.
    ASSERT_TRUE(setFileWriteTime(tree / "pack/a.gif.thb", 1'700'000'000'123'456'789LL));
    EXPECT_TRUE(moveIntoFolder(tree / "pack", other.path()).done());
    QFile moved(other.path() + "/pack/a.gif");
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "picture");
    EXPECT_EQ(fileWriteTime(other.path() + "/pack/a.gif.thb"), 1'700'000'000'123'456'789LL);
    EXPECT_FALSE(QFile::exists(tree / "pack"));
}

TEST(moveNoReplace, ASourceThatCannotBeRemovedAfterACopyIsReportedOnce) {
    QTemporaryDir other(OtherFileSystemTemplate());
    TempTree tree;
    if (!other.isValid())
        GTEST_SKIP() << "no second file system to move to";
    tree.Write("pack/a.gif", "picture");
    tree.Write("pack/locked.gif", "stuck");
    // An immutable file cannot be deleted, not even by root.
    const QString locked = tree / "pack/locked.gif";
    // chattr +i makes the file immutable, so the copy succeeds but the source cannot be removed;
    // it is undone right after the move so the tree can be cleaned up.
    if (QProcess::execute("chattr", {"+i", locked}) != 0)
        GTEST_SKIP() << "this file system cannot make a file immutable";
    const FileOutcome moved = moveIntoFolder(tree / "pack", other.path());
    QProcess::execute("chattr", {"-i", locked});
    EXPECT_FALSE(moved.done());
    const std::optional<FileError>& error = moved.error;
    ASSERT_TRUE(error.has_value());
    // MovedCopyKept carries the copy's path as otherPath, and only one copy exists under the
    // target.
    EXPECT_EQ(error->problem(), FileProblem::MovedCopyKept);
    EXPECT_EQ(error->otherPath(), other.path() + "/pack");
    EXPECT_EQ(QDir(other.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"pack"})
        << "copied once, never again under another name";
    QFile copy(other.path() + "/pack/locked.gif");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "stuck") << "the copy is whole";
    EXPECT_EQ(tree.Read("pack/locked.gif"), "stuck") << "what could not be removed stays";
}

// Only folders move and a taken folder name gets "(2)", while loose.txt stays in the source.
TEST(moveSubFolders, MovesFoldersOnlyAndRenamesOnCollision) {
    TempTree tree;
    tree.Write("unpacked/faces/a.gif", "new");
    tree.Write("unpacked/loose.txt", "stays");
    tree.Write("library/faces/a.gif", "old");
    moveSubFolders(tree / "unpacked", tree / "library");
    EXPECT_EQ(tree.Read("library/faces/a.gif"), "old");
    EXPECT_EQ(tree.Read("library/faces (2)/a.gif"), "new");
    EXPECT_EQ(tree.Names("unpacked"), QStringList{"loose.txt"});
}

// Nested and hidden files go too; the link is removed without entering it, so the outside file
// stays. A second call on the missing folder returns false.
TEST(deleteDirectory, RemovesEverythingButNeverFollowsALink) {
    TempTree tree;
    TempTree outside;
    outside.Write("keep.gif", "precious");
    tree.Write("doomed/a/b.gif");
    tree.Write("doomed/.hidden");
    ASSERT_TRUE(QFile::link(outside.Path(), tree / "doomed/link"));
    EXPECT_TRUE(deleteDirectory(tree / "doomed"));
    EXPECT_FALSE(QFile::exists(tree / "doomed"));
    EXPECT_EQ(outside.Read("keep.gif"), "precious");
    EXPECT_FALSE(deleteDirectory(tree / "doomed"));
}

// Every line break comes out as CR LF: LF and a lone CR each become one, and LF followed by CR
// counts as two. A NUL ends the text. A byte order mark sets the encoding, bytes that are not
// UTF-8 are read as GB18030, and an empty or missing file gives an empty string.
TEST(loadTextFile, EncodingsLineBreaksAndNul) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"utf-8 LF", "a\nb\n", "a\r\nb\r\n"},
        {"lone CR", "a\rb", "a\r\nb"},
        {"CR LF stays", "a\r\nb", "a\r\nb"},
        {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
        {"NUL cuts", QByteArray("ab\0cd", 5), "ab"},
        {"utf-8 mark", "\xEF\xBB\xBF\xE4\xBD\xA0\xE5\xA5\xBD", QString::fromUtf8("你好")},
        {"utf-16be", QByteArray("\xFE\xFF\x4F\x60\x00\x0A", 6), QString::fromUtf8("你\r\n")},
        {"gb18030", "\xC4\xE3\xBA\xC3", QString::fromUtf8("你好")},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        TempTree tree;
        tree.Write("s.txt", c.bytes);
        EXPECT_EQ(loadTextFile(tree / "s.txt"), c.text) << c.what;
    }
    TempTree tree;
    EXPECT_EQ(loadTextFile(tree / "missing.txt"), "");
}
} // namespace

namespace {
// The starter library is copied into an empty one: plain files and folders, nothing taken
// over, no link followed.
TEST(copyFolderContents, CopiesFilesAndFoldersAndKeepsWhatIsThere) {
    // copyFolderContents copies files and folders into the library but keeps the library's own
    // Order.ini and copies no link; isEmptyFolder counts a missing folder as empty.
    TempTree tree;
    tree.Write("starter/表情/a.gif", "a");
    tree.Write("starter/文字/问候/hi.txt", "hi");
    tree.Write("starter/Order.ini", "order");
    tree.Write("outside/secret.txt", "secret");
    ASSERT_TRUE(QFile::link(tree / "outside", tree / "starter/link"));
    EXPECT_TRUE(isEmptyFolder(tree / "library")) << "a missing folder holds nothing";

    tree.Write("library/Order.ini", "mine");
    copyFolderContents(tree / "starter", tree / "library");
    EXPECT_EQ(tree.Read("library/表情/a.gif"), "a");
    EXPECT_EQ(tree.Read("library/文字/问候/hi.txt"), "hi");
    EXPECT_EQ(tree.Read("library/Order.ini"), "mine") << "a taken name is left as it is";
    EXPECT_FALSE(QFileInfo::exists(tree / "library/link"));
    EXPECT_FALSE(isEmptyFolder(tree / "library"));
}

// A copy into a folder that is gone, or read-only, or from a missing source, says which, and
// leaves nothing behind; a taken name gets a free one.
TEST(copyToNewFile, FailuresSayWhyAndATakenNameGetsAFreeOne) {
    TempTree tree;
    tree.Write("from/a.png", "bytes");
    tree.Write("to/a.png", "mine");
    // The taken name gets "a (2).png" and a.png keeps its own bytes.
    EXPECT_EQ(copyToNewFile(tree / "from/a.png", tree / "to/a.png", {}).path,
              tree / "to/a (2).png");
    EXPECT_EQ(tree.Read("to/a.png"), "mine");

    struct Case {
        const char* name;
        QString source;
        QString target;
        FileProblem problem;
    };
    QDir().mkpath(tree / "locked");
    // The owner may read and enter the folder but not write to it, so a copy into it reports
    // ReadOnlyFolder.
    QFile::setPermissions(tree / "locked", QFile::ReadOwner | QFile::ExeOwner);
    const Case cases[] = {
        {"folder gone", tree / "from/a.png", tree / "gone/a.png", FileProblem::NotFound},
        {"read-only folder", tree / "from/a.png", tree / "locked/a.png",
         FileProblem::ReadOnlyFolder},
        {"source gone", tree / "from/none.png", tree / "to/b.png", FileProblem::ReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileOutcome copied = copyToNewFile(c.source, c.target, {});
        EXPECT_FALSE(copied.done());
        const std::optional<FileError>& error = copied.error;
        ASSERT_TRUE(error);
        EXPECT_EQ(error->problem(), c.problem);
    }
    // Write permission is given back so the temporary tree can be removed.
    QFile::setPermissions(tree / "locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only the two earlier files remain, so no failed copy left a partial file behind.
    EXPECT_EQ(tree.Names("to"), QStringList({"a (2).png", "a.png"})) << "nothing left aside";
}
} // namespace
