/*
 * Tests the entry edits on a scanned library folder: moving an entry into a Trash folder with its
 * info file, building that info text, and renaming under the name rules. The fixture writes a
 * folder holding two pictures, a thumbnail beside one of them, a text snippet, a subfolder and an
 * Order.ini that lists them out of name order, then scans it into a LibraryNode. Each edit takes
 * that node and a path and is checked against the files on disk and the order file read back.
 * Rescan must follow any change made on disk so the node lists it, and a second temporary tree
 * holds the Trash.
 */
#include "library/EntryEdits.h"

#include "base/TextCodec.h"
#include "library/FolderScan.h"
#include "library/LibraryNode.h"
#include "platform/FileSystem.h"
#include "support/TempTree.h"

#include <QDateTime>
#include <QUrl>

#include <gtest/gtest.h>

namespace {
// Holds the library tree, a separate home tree for the Trash, the scanned folder node and one
// fixed time.
class EntryEdits : public ::testing::Test {
protected:
    // The order file puts b.png before 晚安.txt and a.png, which is not name order, so a kept order
    // cannot be mistaken for a fresh sort after an edit.
    void SetUp() override {
        library.Write("表情/a.png", "A");
        library.Write("表情/a.png.thb", "thumb");
        library.Write("表情/b.png", "B");
        library.Write("表情/晚安.txt", "good night");
        library.MakeFolder("表情/sub");
        writeUnicodeLines(library / "表情/Order.ini", {"b.png", "晚安.txt", "a.png", "sub"});
        Rescan();
    }
    // Replaces the node with a fresh scan, which frees the old node and all its children, so no
    // child pointer taken before a Rescan may be used after it.
    void Rescan() {
        folder = std::make_unique<LibraryNode>(QString(), library / "表情", NodeKind::Folder);
        loadFolderItems(folder.get());
    }
    // Reads the order file back with readTextLines, the reader for what writeUnicodeLines wrote in
    // SetUp.
    QStringList Order() const { return readTextLines(library / "表情/Order.ini"); }

    TempTree library;
    TempTree home;
    std::unique_ptr<LibraryNode> folder;
    // A fixed time lets the DeletionDate line of the info file be compared as exact text.
    const QDateTime now{QDate(2026, 12, 11), QTime(8, 30, 5)};
};

// The file goes into the Trash with an info file a file manager can put it back from; its
// line leaves Order.ini; a second file of the same name gets its own name in the Trash.
TEST_F(EntryEdits, MoveToTrashKeepsWhatAFileManagerNeedsToRestore) {
    const QString trash = home / "data/Trash";
    // The Trash folder does not exist yet, so moveToTrash must create its files and info folders.
    FileOutcome trashed = moveToTrash(folder.get(), library / "表情/a.png", trash, now);
    ASSERT_TRUE(trashed.done()) << (trashed.error ? trashed.error->what() : "");
    EXPECT_FALSE(trashed.error);
    EXPECT_EQ(trashed.path, trash + "/files/a.png");
    EXPECT_EQ(home.Read("data/Trash/files/a.png"), "A");
    // The info file holds the original path, percent-encoded with its slashes kept, and the
    // deletion time as local time in ISO form with no zone.
    EXPECT_EQ(home.Read("data/Trash/info/a.png.trashinfo"),
              "[Trash Info]\nPath=" + QUrl::toPercentEncoding(library / "表情/a.png", "/") +
                  "\nDeletionDate=2026-12-11T08:30:05\n");
    EXPECT_EQ(Order(), QStringList({"b.png", "晚安.txt", "sub"}));
    EXPECT_FALSE(library.Names("表情").contains("a.png.thb")) << "no thumbnail outlives it";

    // A second a.png is written and rescanned so the node lists it; files/a.png is taken in the
    // Trash, so this one becomes "a (2).png" and its info file is named after that new name.
    library.Write("表情/a.png", "A again");
    Rescan();
    trashed = moveToTrash(folder.get(), library / "表情/a.png", trash, now);
    EXPECT_EQ(trashed.path, trash + "/files/a (2).png");
    EXPECT_EQ(home.Names("data/Trash/info"),
              QStringList({"a (2).png.trashinfo", "a.png.trashinfo"}));

    // A folder goes into the Trash as well and must arrive there as a directory.
    ASSERT_TRUE(moveToTrash(folder.get(), library / "表情/sub", trash, now).done());
    EXPECT_TRUE(isDirectoryItself(trash + "/files/sub"));
}

TEST(TrashInfo, PathIsPercentEncodedWithItsSlashes) {
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Each non-ASCII character becomes the percent escapes of its UTF-8 bytes, a space becomes %20
    // and a percent sign %25, while the slashes stay.
    EXPECT_EQ(trashInfo("/home/u/数据/a b%.png", now),
              "[Trash Info]\nPath=/home/u/%E6%95%B0%E6%8D%AE/a%20b%25.png\n"
              "DeletionDate=2026-01-02T03:04:05\n");
}

TEST_F(EntryEdits, ATrashThatCannotBeMadeKeepsTheFile) {
    // A plain file named "data" sits where the Trash's parent folder must go, so the Trash cannot
    // be created and neither the file nor its Order.ini line may change.
    home.Write("data", "a file where the Trash's folder would go");
    const FileOutcome trashed =
        moveToTrash(folder.get(), library / "表情/b.png", home / "data/Trash", now);
    EXPECT_FALSE(trashed.done());
    ASSERT_TRUE(trashed.error);
    EXPECT_EQ(library.Read("表情/b.png"), "B");
    EXPECT_EQ(Order(), QStringList({"b.png", "晚安.txt", "a.png", "sub"}));
}

// A snippet is renamed by its caption, a picture keeps its extension; the Order.ini line and
// the thumbnail follow; a taken or unsafe name changes nothing.
TEST_F(EntryEdits, RenameKeepsThePlaceAndRefusesTakenOrUnsafeNames) {
    // Each case is the entry, the typed name and the file name expected; the extension is matched
    // without case, a different typed extension stays in the stem, and a folder takes the name as
    // typed.
    const struct {
        const char* path;
        const char* name;
        const char* file;
    } names[] = {{"晚安.txt", "好梦", "好梦.txt"},
                 {"晚安.txt", "好梦.txt", "好梦.txt"}, // typed with its extension: not twice
                 {"晚安.txt", "好梦.TXT", "好梦.txt"},
                 {"a.png", "猫", "猫.png"},
                 {"a.png", "猫.png", "猫.png"},
                 {"a.png", "猫.gif", "猫.gif.png"}, // the bytes stay PNG, so does the name
                 {"sub", "旅行", "旅行"},
                 {"sub", "旅行.png", "旅行.png"}};
    for (const auto& n : names)
        EXPECT_EQ(renamedFileName(library / ("表情/" + QString::fromUtf8(n.path)),
                                  QString::fromUtf8(n.name)),
                  QString::fromUtf8(n.file))
            << n.path << " -> " << n.name;

    // One rename must move the file, put its new name on the same Order.ini line and carry the
    // thumbnail to the new name.
    const FileOutcome renamed = renameEntry(folder.get(), library / "表情/a.png", "猫");
    EXPECT_FALSE(renamed.error);
    EXPECT_EQ(renamed.path, library / "表情/猫.png");
    EXPECT_EQ(Order(), QStringList({"b.png", "晚安.txt", "猫.png", "sub"}));
    EXPECT_EQ(library.Read("表情/猫.png.thb"), "thumb");

    // Empty, ".", ".." and a name with a slash are refused as names; "b" becomes b.png, which
    // another entry already holds.
    for (const char* bad : {"", ".", "..", "a/b", "b"}) {
        const FileOutcome refused =
            renameEntry(folder.get(), library / "表情/猫.png", QString::fromUtf8(bad));
        EXPECT_FALSE(refused.done()) << bad;
        EXPECT_TRUE(refused.error) << bad;
    }
    EXPECT_EQ(library.Read("表情/b.png"), "B") << "a taken name is never replaced";
    EXPECT_EQ(library.Read("表情/猫.png"), "A");
    EXPECT_EQ(Order(), QStringList({"b.png", "晚安.txt", "猫.png", "sub"}));
}
// A name that would hide the entry, break its folder's order file, pass for a thumbnail or
// leave no room for the thumbnail's name is refused before anything is renamed.
TEST_F(EntryEdits, NamesThatWouldHideOrBreakAnEntryAreRefused) {
    // renameProblem judges the final name after the extension is added: 247 n's plus ".png" make
    // 251 bytes and pass, 248 make 252 and fail, and 84 characters of three UTF-8 bytes each make
    // 252, too long even for a folder.
    const struct {
        const char* path;
        QString name;
        NameProblem problem;
    } cases[] = {
        {"a.png", ".猫", NameProblem::Hidden},
        {"sub", ".旅行", NameProblem::Hidden},
        {"sub", "Order.ini", NameProblem::OrderFile},
        {"晚安.txt", "Order.ini", NameProblem::None}, // becomes Order.ini.txt
        {"sub", "x.thb", NameProblem::Thumbnail},
        {"a.png", "x.thb", NameProblem::None}, // becomes x.thb.png
        {"a.png", "", NameProblem::Empty},
        {"a.png", "a/b", NameProblem::Forbidden},
        {"a.png", QString("n").repeated(247), NameProblem::None}, // 251 bytes with ".png"
        {"a.png", QString("n").repeated(248), NameProblem::TooLong},
        {"a.png", QString("n").repeated(256), NameProblem::TooLong},
        {"a.png", QString::fromUtf8("字").repeated(84), NameProblem::TooLong},
        {"sub", QString::fromUtf8("字").repeated(84), NameProblem::TooLong},
    };
    for (const auto& c : cases) {
        const QString path = library / ("表情/" + QString::fromUtf8(c.path));
        EXPECT_EQ(renameProblem(path, c.name), c.problem) << c.path << " -> " << c.name.size();
        // Only refused names are then tried with renameEntry, which must leave the entry where it
        // is.
        if (c.problem == NameProblem::None)
            continue;
        EXPECT_FALSE(renameEntry(folder.get(), path, c.name).done());
        EXPECT_TRUE(pathExists(path)) << c.path;
    }
    EXPECT_EQ(Order(), QStringList({"b.png", "晚安.txt", "a.png", "sub"}));
}

TEST_F(EntryEdits, ATakenNameIsReportedAsTakenWithTheOtherEntrysName) {
    const FileOutcome renamed = renameEntry(folder.get(), library / "表情/a.png", "b");
    EXPECT_FALSE(renamed.done());
    const std::optional<FileError>& error = renamed.error;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem(), FileProblem::NameTaken);
    // The error names the entry already holding the name, b.png, rather than the typed "b".
    EXPECT_EQ(error->path(), library / "表情/b.png");
    EXPECT_EQ(library.Read("表情/a.png"), "A");
}
} // namespace
