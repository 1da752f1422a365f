#include "PopupFixture.h"

#include "FixturePictures.h"
#include "base/TextCodec.h"
#include "platform/FileSystem.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

// Takes the addresses that would have opened in the desktop's programs.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {
class EntryMenuTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        library.Write("表情/a.png", "not read");
        library.Write("表情/b.png", "not read");
        library.Write("表情/晚安.txt", "good night");
        // A long folder row makes the popup wider than its row of pictures: empty space.
        library.MakeFolder("表情/一个名字很长很长的子文件夹");
        folder = Folder("表情", 0, 0);
        Open(folder, 10, 30);
        menu->show();
    }
    FolderPopup& Menu() const { return entryMenu->menuPopup(); }
    QStringList MenuRows() const {
        QStringList rows;
        for (int i = 0; i < Menu().view().cellCount(); ++i)
            rows << Menu().view().cell(i).caption;
        return rows;
    }
    void RightClick(QPoint point) {
        QTest::mouseClick(&View(), Qt::RightButton, Qt::NoModifier, point);
    }
    void Choose(const QString& row) {
        const int index = static_cast<int>(MenuRows().indexOf(row));
        ASSERT_GE(index, 0) << row.toStdString();
        QTest::mouseClick(&Menu().view(), Qt::LeftButton, Qt::NoModifier,
                          Menu().view().cellRect(index).center());
    }
    QPoint EmptySpace() const { return {View().width() - 3, View().height() - 3}; }
    LibraryNode* folder = nullptr;
};

TEST_F(EntryMenuTest, AnEntryOffersRenameTrashAndShowTheFolderEmptySpacePasteAndNewFolder) {
    RightClick(View().cellRect(2).center()); // a.png
    ASSERT_TRUE(Menu().isVisible());
    EXPECT_EQ(MenuRows(), QStringList({"重命名…", "移到回收站", "在文件夹中显示", "-",
                                       "粘贴到此文件夹", "新建文件夹"}))
        << "a full popup has no empty space: pasting and a new folder are on the entry too";
    EXPECT_TRUE(menu->isVisible()) << "the folder's popup stays";

    ASSERT_EQ(View().cellAt(EmptySpace()), -1);
    RightClick(EmptySpace());
    EXPECT_EQ(MenuRows(), QStringList({"粘贴到此文件夹", "新建文件夹"}));
    menu->hide();
    EXPECT_FALSE(Menu().isVisible()) << "the menu goes with the popups";

    OpenSystemMenu(10, 30);
    menu->show();
    RightClick(View().cellRect(0).center());
    EXPECT_FALSE(Menu().isVisible()) << "commands have no menu";
}

TEST_F(EntryMenuTest, MoveToTrashLeavesAnInfoFileAndTheRowGoes) {
    RightClick(View().cellRect(2).center()); // a.png
    Choose("移到回收站");
    EXPECT_FALSE(Menu().isVisible());
    EXPECT_EQ(home.Read("data/Trash/files/a.png"), "not read");
    EXPECT_TRUE(home.Read("data/Trash/info/a.png.trashinfo")
                    .contains("Path=" + QUrl::toPercentEncoding(library / "表情/a.png", "/")));
    QStringList captions;
    for (int i = 0; i < View().cellCount(); ++i)
        captions << View().cell(i).caption;
    EXPECT_EQ(captions, QStringList({"一个名字很长很长的子文件夹", "晚安", "b.png"}))
        << "the popup shows the change";
}

TEST_F(EntryMenuTest, PasteIntoFolderTakesAPictureOrTextFromTheClipboard) {
    QGuiApplication::clipboard()->setImage(TestPattern(QSize(30, 20)));
    RightClick(EmptySpace());
    Choose("粘贴到此文件夹");
    QStringList pictures = QDir(library / "表情").entryList({"图片 *.png"});
    ASSERT_EQ(pictures.size(), 1) << library.Names("表情").join(' ').toStdString();
    EXPECT_EQ(QImage(library / ("表情/" + pictures.first())).size(), QSize(30, 20));

    QGuiApplication::clipboard()->setText("你好，世界\nsecond line");
    RightClick(EmptySpace());
    Choose("粘贴到此文件夹");
    // Named from its first 16 characters, on one line.
    EXPECT_EQ(library.Read("表情/你好，世界 second lin.txt"),
              QString("你好，世界\nsecond line").toUtf8());
    EXPECT_EQ(readTextLines(library / "表情/Order.ini").last(), "你好，世界 second lin.txt");
}

TEST_F(EntryMenuTest, NewFolderNeverTakesATakenName) {
    RightClick(EmptySpace());
    Choose("新建文件夹");
    RightClick(EmptySpace());
    Choose("新建文件夹");
    EXPECT_TRUE(isDirectoryItself(library / "表情/新建文件夹"));
    EXPECT_TRUE(isDirectoryItself(library / "表情/新建文件夹 (2)"));
}

// 重命名… closes the popups, asks for the name, and renames without replacing anything.
TEST_F(EntryMenuTest, RenameAsksForTheNameAndKeepsThePlace) {
    RightClick(View().cellRect(1).center()); // the snippet 晚安
    // Answers the dialog once it runs (in its own event loop, after the menu's handler).
    QString asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            asked = dialog->textValue();
            dialog->setTextValue("好梦");
            dialog->accept();
        }
    });
    answer.start(20);
    Choose("重命名…");
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return library.Names("表情").contains("好梦.txt"); }, 3000));
    EXPECT_EQ(asked, "晚安");
    EXPECT_EQ(library.Read("表情/好梦.txt"), "good night");
    EXPECT_FALSE(library.Names("表情").contains("晚安.txt"));
}
// The rename dialog edits the name without its extension, which stays; a refused name is
// said why, and nothing changes.
TEST_F(EntryMenuTest, RenameEditsTheNameWithoutItsExtensionAndSaysWhyANameIsRefused) {
    const struct {
        QString caption;
        QString typed;
        QString asked;   // what the dialog offers
        QString renamed; // the file afterwards, or empty
        QString message; // the box's text, or empty
    } cases[] = {
        {"a.png", "猫.png", "a", "猫.png", ""},
        {"晚安", "好梦.txt", "晚安", "好梦.txt", ""},
        {"猫.png", ".猫", "猫", "", "名称不能以“.”开头：这样的项目不会显示。"},
        {"一个名字很长很长的子文件夹", "Order.ini", "一个名字很长很长的子文件夹", "",
         "名称不能是“Order.ini”：Jolvex 用这个文件记录文件夹里的顺序。"},
        {"猫.png", QString("n").repeated(300), "猫", "",
         "名称太长：最多 251 个字节（一个汉字占 3 个字节）。"},
        {"猫.png", "b", "猫", "",
         "无法重命名 \"猫.png\"。\n这个文件夹里已经有名为 \"b.png\" 的项目。"},
    };
    for (const auto& c : cases) {
        Open(folder, 10, 30);
        menu->show();
        int cell = -1;
        for (int i = 0; i < View().cellCount(); ++i)
            if (View().cell(i).caption == c.caption)
                cell = i;
        ASSERT_GE(cell, 0) << c.caption.toStdString();
        RightClick(View().cellRect(cell).center());
        QString asked;
        QString message;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
                asked = dialog->textValue();
                dialog->setTextValue(c.typed);
                dialog->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
                box->accept();
            }
        });
        answer.start(20);
        const QStringList before = library.Names("表情");
        Choose("重命名…");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 5000)) << c.typed.size();
        EXPECT_EQ(asked, c.asked);
        if (!c.message.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }, 5000));
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(library.Names("表情"), before) << "nothing changed";
        } else {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return library.Names("表情").contains(c.renamed); }, 5000))
                << c.renamed.toStdString();
        }
        answer.stop();
    }
}

// No preview opens over the right-click menu; once it is gone, previews come back.
TEST_F(EntryMenuTest, NoPreviewWhileTheMenuIsOpen) {
    RightClick(View().cellRect(2).center());
    ASSERT_TRUE(Menu().isVisible());
    emit View().rested(1); // the snippet's preview, as the hover timer asks for it
    EXPECT_FALSE(preview->isVisible());
    Menu().hide();
    emit View().rested(1);
    EXPECT_TRUE(preview->isVisible());
}

// 在文件夹中显示 opens the folder when no file manager shows the entry: without a session bus
// or without the file manager's service.
TEST_F(EntryMenuTest, ShowInFolderFallsBackToOpeningTheFolder) {
    UrlCatcher opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");
    RightClick(View().cellRect(2).center());
    Choose("在文件夹中显示");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 10000));
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl::fromLocalFile(library / "表情"));
}

// A request for a folder that no popup has read (its popup went, the library reread its top
// folders) still keeps the folder's Order.ini: the lines of the other entries stay.
TEST_F(EntryMenuTest, TrashInAFolderNotReadKeepsTheOtherOrderLines) {
    library.Write("其他/a.png", "A");
    library.Write("其他/b.png", "B");
    library.Write("其他/c.png", "C");
    library.Write("其他/Order.ini", Utf16LeLines({"c.png", "a.png", "b.png"}));
    nodes->reloadTopFolders(); // 其他 is a label now, its entries not read
    actions->moveToTrash(library / "其他/a.png");
    EXPECT_EQ(home.Read("data/Trash/files/a.png"), "A");
    EXPECT_EQ(readTextLines(library / "其他/Order.ini"), QStringList({"c.png", "b.png"}));
}
} // namespace

#include "EntryMenuTest.moc"
