/*
 * Widget tests for the commands around the top-level folders, the bar, the tray menu, package
 * import and the About dialog. Most tests run on PopupFixture's library, nodes, bar, commands and
 * platform: they change the library on disk, rescan or run a command, then check the bar's labels,
 * the bytes of Order.ini or the tree. A modal message box would block the test inside its own
 * event loop, so a zero-delay timer is queued before the call that opens it; the timer reads the
 * box's text and accepts it.
 */
#include "PopupFixture.h"

#include "app/AboutDialog.h"
#include "app/InterfaceLanguage.h"
#include "app/TrayIcon.h"
#include "bar/BarLabel.h"
#include "bar/OrderDialog.h"

#include "platform/FileSystem.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>

#include <QPushButton>
#include <QTimer>
#include <sys/stat.h>

namespace {
using SystemCommandsTest = PopupFixture;

// Each case starts a fresh dialog on a to e, selects a row unless it is -1, and applies the moves
// in order. For example, "Down twice, Up once" starts on b at row 1: Down gives a c b d e with row
// 2, Down gives a c d b e with row 3, and Up gives a c b d e with row 2.
TEST(OrderDialogRules, UpAndDownMoveTheSelectedNameAndTheSelectionFollows) {
    const QStringList names{"a", "b", "c", "d", "e"};
    const struct {
        const char* what;
        int selected;
        QList<bool> ups; // true: Up, false: Down
        QStringList order;
        int selectedAfter;
    } cases[] = {
        {"Up on the first row", 0, {true}, names, 0},
        {"Down on the last row", 4, {false}, names, 4},
        {"Up three times from the fourth row", 3, {true, true, true}, {"d", "a", "b", "c", "e"}, 0},
        {"Down twice, Up once", 1, {false, false, true}, {"a", "c", "b", "d", "e"}, 2},
        {"nothing selected", -1, {true, false}, names, -1},
    };
    for (const auto& c : cases) {
        OrderDialog dialog(names);
        // With -1 no row is selected, and both moves must then leave the order and the selection
        // as they were.
        if (c.selected >= 0)
            dialog.selectRow(c.selected);
        for (bool up : c.ups)
            up ? dialog.moveUp() : dialog.moveDown();
        // The case's description labels any failure, because all the cases run in one test.
        EXPECT_EQ(dialog.names(), c.order) << c.what;
        EXPECT_EQ(dialog.selectedRow(), c.selectedAfter) << c.what;
    }
}

// The bar follows every rescan of the top-level folders, also one whose root order file
// cannot be read (here a pipe in its place): it shows the folders found.
TEST_F(SystemCommandsTest, TheBarFollowsEveryRescanOfTheTopFolders) {
    library.MakeFolder("one");
    nodes->reloadTopFolders();
    EXPECT_EQ(bar->labels().size(), 2); // 系统 and one
    library.MakeFolder("two");
    // A FIFO named Order.ini stands where the order file should be, so reading it fails.
    ASSERT_EQ(::mkfifo(QFile::encodeName(library / "Order.ini").constData(), 0600), 0);
    // The rescan throws, yet the bar must already hold three labels: 系统, one and two.
    EXPECT_THROW(nodes->reloadTopFolders(), FileError);
    EXPECT_EQ(bar->labels().size(), 3);
}

TEST_F(SystemCommandsTest, SavingTheTopOrderWritesOrderIniAndRebuildsTheBar) {
    for (const char* name : {"one", "two", "three"})
        library.MakeFolder(name);
    nodes->reloadTopFolders();
    // With no Order.ini yet, the expected names are in name order rather than creation order.
    EXPECT_EQ(commands->topFolderNames(), (QStringList{"one", "three", "two"}));
    commands->saveTopOrder({"two", "one", "three"});
    EXPECT_EQ(library.Read("Order.ini"), Utf16LeLines({"two", "one", "three"}));
    QStringList captions;
    QList<BarLabel*> labels = bar->labels();
    // Labels are sorted by their x position so that the captions are compared in the order they
    // appear on screen.
    std::sort(labels.begin(), labels.end(),
              [](BarLabel* a, BarLabel* b) { return a->x() < b->x(); });
    for (BarLabel* label : labels)
        captions << label->caption();
    EXPECT_EQ(captions, (QStringList{QString::fromUtf8("系统"), "two", "one", "three"}));

    // A read-only Order.ini: reported by the caller, the tree and the bar stay.
    library.SetReadOnly("Order.ini", true);
    // The failed save must leave the order read back by topFolderNames as it was before the call.
    EXPECT_THROW(commands->saveTopOrder({"three", "two", "one"}), FileError);
    EXPECT_EQ(commands->topFolderNames(), (QStringList{"two", "one", "three"}));
    library.SetReadOnly("Order.ini", false);
}

// 最近使用 stands among the top-level nodes but is no folder: the order dialog never lists it,
// so that its empty name never reaches Order.ini.
TEST_F(SystemCommandsTest, TheTopOrderListsTheLibrarysFoldersOnly) {
    for (const char* name : {"收藏", "测试"})
        library.MakeFolder(name);
    library.Write("测试/a.txt", "a");
    nodes->reloadTopFolders();
    // Pasting a file from the library creates the 最近使用 node, which the next line checks exists.
    nodes->notePasted(library / "测试/a.txt");
    ASSERT_NE(nodes->recentNode(), nullptr);
    const QStringList names = commands->topFolderNames();
    EXPECT_EQ(names, (QStringList{"收藏", "测试"}));
    OrderDialog dialog(names);
    dialog.selectRow(1);
    dialog.moveUp();
    // The second Up acts on the first row and changes nothing.
    dialog.moveUp();
    commands->saveTopOrder(dialog.names());
    EXPECT_EQ(library.Read("Order.ini"), Utf16LeLines({"测试", "收藏"}));
    // Saving the new order moves only the folders; the 最近使用 node remains child 0 of the root.
    EXPECT_EQ(nodes->root()->child(0), nodes->recentNode()) << "最近使用 stays first";
}

TEST_F(SystemCommandsTest, WithNoFoldersTheOrderFileHoldsOnlyTheMark) {
    commands->saveTopOrder({});
    // An empty list still writes the two-byte UTF-16 little-endian byte order mark, and the bar
    // keeps only its 系统 label.
    EXPECT_EQ(library.Read("Order.ini"), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(bar->labels().size(), 1);
}

TEST_F(SystemCommandsTest, HidingTwiceShowsTheBarAgainAndTheMenuCarriesTheCheckMark) {
    nodes->reloadTopFolders();
    bar->show();
    QAction* hide = commands->command(QString::fromUtf8("隐藏窗口"));
    ASSERT_NE(hide, nullptr);
    // Without a tray (the offscreen platform has none) hiding first says how the bar comes back.
    QString told;
    // The timer fires inside the message box's modal loop, after the box has become the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    hide->trigger();
    EXPECT_TRUE(told.contains(QString::fromUtf8("再次启动"))) << told.toStdString();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(hide->isChecked());

    TrayIcon tray(*platform, commands->actions(), *bar);
    tray.rebuildMenu();
    const QList<QAction*> actions = tray.menu().actions();
    // The tray menu is built after hiding, so the checked state of 隐藏窗口 must already show there;
    // 13 entries, 3 of them separators.
    ASSERT_EQ(actions.size(), 13);
    EXPECT_EQ(
        std::count_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); }),
        3);
    EXPECT_EQ(actions[6]->text(), QString::fromUtf8("隐藏窗口"));
    EXPECT_TRUE(actions[6]->isChecked());
    actions[6]->trigger(); // the tray menu runs the same command, once the menu has closed
    // The command runs later from the event loop, so the test waits up to a second for the bar to
    // show.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 1000));
    EXPECT_FALSE(hide->isChecked());
}

// An import that fails after unpacking leaves its folder in the library: the bar shows it at
// once and the message says where it is.
TEST_F(SystemCommandsTest, AFailedImportThatLeftAFolderShowsItsLabelAndNamesIt) {
    nodes->reloadTopFolders();
    ASSERT_EQ(bar->labels().size(), 1);
    TempTree source;
    source.Write("Files/g/1.gif", "1");
    source.Write("config/Face.Xml", Utf16LeLines({"<FACE FileIndex=\"1.gif\">"}));
    TempTree packages;
    QProcess gsf;
    gsf.setWorkingDirectory(source.Path());
    // Packs Files and config into cut.eip with the external gsf tool, which must be on the PATH.
    gsf.start("gsf", {"createole", packages / "cut.eip", "Files", "config"});
    ASSERT_TRUE(gsf.waitForFinished(10000) && gsf.exitCode() == 0);

    PackageImporter importer(QStringLiteral("/nonexistent/"), library.Path());
    PackageImporter::Outcome outcome = PackageImporter::Outcome::Nothing;
    QEventLoop importing;
    // The callback stops the local event loop; outcome starts as Nothing, so it only becomes
    // Failed if the callback reports that.
    importer.start(packages / "cut.eip", library.Path(), [&](PackageImporter::Outcome ended) {
        outcome = ended;
        importing.quit();
    });
    importing.exec();
    ASSERT_EQ(outcome, PackageImporter::Outcome::Failed);
    QString told;
    int labelsWhileTold = 0;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            labelsWhileTold = static_cast<int>(bar->labels().size());
            box->accept();
        }
    });
    commands->reportImport(importer, outcome);
    EXPECT_TRUE(told.contains(QString::fromUtf8("Face.Xml 不完整"))) << told.toStdString();
    EXPECT_TRUE(told.contains(library / "cut")) << told.toStdString();
    // Two labels while the box is up means the bar gained the cut label before the message was
    // shown.
    EXPECT_EQ(labelsWhileTold, 2) << "the folder had no label while the message was up";
    EXPECT_EQ(commands->topFolderNames(), QStringList{"cut"});
}

TEST(AboutDialogLayout, SizeCaptionAndButton) {
    AboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("关于 Jolvex"));
    // The client area is 308 by 192, plus 8 pixels of margin on each side.
    EXPECT_EQ(dialog.size(), QSize(308 + 16, 192 + 16));
    const auto* ok = dialog.findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QString::fromUtf8("确定"));
    // The button sits at 224, 164 in the client area, shifted by the 8-pixel margin, and measures
    // 81 by 25.
    EXPECT_EQ(ok->geometry(), QRect(8 + 224, 8 + 164, 81, 25));
    EXPECT_TRUE(ok->isDefault());
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Jolvex 1.3 正式版")));
    EXPECT_TRUE(texts.contains("https://www.jolvex.cn/"));
}

// Each caption fits the room the dialog gives it, in Chinese and in English ("Home:").
TEST(AboutDialogLayout, EveryCaptionFitsInEitherLanguage) {
    for (const InterfaceLanguage language :
         {InterfaceLanguage::Chinese, InterfaceLanguage::English}) {
        // The dialog is built while this translation is alive, so its labels come in that
        // language.
        const InterfaceTranslation translation(language);
        AboutDialog dialog;
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
            // A caption fits when its width in the label's own font does not exceed the label's
            // width.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
        // The dialog was laid out in the language asked for.
        EXPECT_TRUE(texts.contains(language == InterfaceLanguage::English
                                       ? QStringLiteral("Home:")
                                       : QString::fromUtf8("主页：")))
            << texts.join(" | ").toStdString();
    }
}
} // namespace
