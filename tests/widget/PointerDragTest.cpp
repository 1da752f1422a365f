#include "PopupFixture.h"

#include "base/TextCodec.h"
#include "popup/PointerDrag.h"

#include <QTimer>

#include <functional>

namespace {
// A drag inside the popups, driven as the window system drives it: a press and a move past
// the threshold on the view start it; then the pointer's events reach the drag's own window,
// which holds the pointer, until the release.
class PointerDragTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        folder = Folder("表情", 0, 3); // p000.gif, p001.gif, p002.gif
        Open(folder, 10, 30);
        menu->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    }
    // Presses on cell `from`, moves past the threshold, and once the drag runs hands its window
    // to `during`, which sends what the pointer does next. Returns when the drag has ended.
    void DragFrom(int from, const std::function<void(QWidget*)>& during) {
        const QPoint start = View().cellRect(from).center();
        QCursor::setPos(View().mapToGlobal(start));
        QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, start);
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String(PointerDrag::ObjectName) &&
                    window->isVisible())
                    during(window);
        });
        const QPoint moved = start + QPoint(10, 0);
        QMouseEvent move(QEvent::MouseMove, moved, View().mapToGlobal(moved), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&View(), &move); // returns once the drag has ended
    }
    // The pointer is at `global` (the popups look where it is while a drag runs) and the drag's
    // window hears of it.
    static void Send(QWidget* window, QEvent::Type type, QPoint global) {
        QCursor::setPos(global);
        QMouseEvent event(type, window->mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    QStringList Order() const { return readTextLines(library / "表情/Order.ini"); }

    LibraryNode* folder = nullptr;
};

TEST_F(PointerDragTest, ADropOnAnotherEntryOfTheFolderTakesItsPlace) {
    bool ran = false;
    DragFrom(2, [&](QWidget* window) {
        ran = true;
        const QPoint target = CellCentre(0);
        Send(window, QEvent::MouseMove, target + QPoint(-3, 0));
        Send(window, QEvent::MouseMove, target);
        Send(window, QEvent::MouseButtonRelease, target);
    });
    ASSERT_TRUE(ran) << "no drag window while the drag ran";
    EXPECT_EQ(Order(), QStringList({"p002.gif", "p000.gif", "p001.gif"}));
    EXPECT_FALSE(drag.isDragging());
    EXPECT_TRUE(menu->isVisible()) << "a reorder keeps the popup open";
}

TEST_F(PointerDragTest, AReleaseOverNothingOfTheProgramsDropsNothing) {
    DragFrom(2, [&](QWidget* window) {
        const QPoint away = menu->geometry().bottomRight() + QPoint(200, 200);
        Send(window, QEvent::MouseMove, away);
        Send(window, QEvent::MouseButtonRelease, away);
    });
    EXPECT_FALSE(QFile::exists(library / "表情/Order.ini")) << "nothing was reordered";
    EXPECT_FALSE(drag.isDragging());
}

} // namespace
