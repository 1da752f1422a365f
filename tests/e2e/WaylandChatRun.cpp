#include "WaylandChatRun.h"

#include "BarLabels.h"
#include "WaylandSession.h"

#include "FixturePictures.h"
#include "support/TempTree.h"

#include <QDir>

namespace {
const QString kMenuTitle = QStringLiteral("^Jolvex menu$");
const QString kPreviewTitle = QStringLiteral("^Jolvex preview$");
} // namespace

WaylandChatRun::WaylandChatRun() : WaylandChatRun(std::make_unique<WaylandSession>()) {}

WaylandChatRun::WaylandChatRun(std::unique_ptr<WaylandDesktop> desktop, bool xwaylandChat)
    : desktop_(std::move(desktop)), session(*desktop_), chat(session, xwaylandChat) {
    jolvex.Write(QStringLiteral("数据/Order.ini"),
                 Utf16LeLines({QStringLiteral("表情"), QStringLiteral("文字")}));
    QDir().mkpath(jolvex.DataDir() + QStringLiteral("/表情"));
    TestPattern(QSize(48, 40)).save(jolvex.DataDir() + QStringLiteral("/表情/a.png"));
    jolvex.Write(QStringLiteral("数据/文字/1问候.txt"), QString::fromUtf8("你好\r\n世界").toUtf8());
    jolvex.Write(QStringLiteral("数据/文字/2晚安.txt"), QString::fromUtf8("晚安").toUtf8());
    // What the tests wait for: the portal's answer, the search's keys.
    jolvex.OverrideEnvironment(
        "QT_LOGGING_RULES", "jolvex.x11.info=true;jolvex.x11.debug=true;jolvex.search.info=true");
}

QString WaylandChatRun::Ready() {
    if (!session.Ready())
        return session.Name() + QStringLiteral(" with XWayland did not start");
    if (!chat.Start())
        return QStringLiteral("the native receiving window did not get the focus");
    return {};
}

QString WaylandChatRun::StartAndAnswerThePortal(bool grant) {
    if (!jolvex.Start())
        return QStringLiteral("the program did not start");
    bar = jolvex.WaitForBar();
    if (bar.isEmpty())
        return QStringLiteral("no bar");
    // The dialog has the keyboard once the chat has lost it: the keys sent from here on are
    // the dialog's, in order.
    if (!WaitUntil([&] { return !chat.HasFocus(); }, 15000))
        return QStringLiteral("the portal's permission dialog did not appear");
    if (grant)
        session.GrantPortalDialog();
    else
        session.DeclinePortalDialog();
    if (!WaitUntil([&] { return chat.HasFocus(); }, 10000))
        return QStringLiteral("the chat did not get the focus back after the dialog");
    return {};
}

QString WaylandChatRun::StartAndAllowKeys() {
    if (session.AsksBeforeKeys())
        return StartAndAnswerThePortal(true);
    if (!jolvex.Start())
        return QStringLiteral("the program did not start");
    bar = jolvex.WaitForBar();
    if (bar.isEmpty())
        return QStringLiteral("no bar");
    // A portal that asks nothing still answers a moment after the start.
    if (session.KeysThroughPortal() &&
        !WaitUntil([&] { return jolvex.Output().contains("keyboard control through"); }, 30000))
        return QStringLiteral("the portal gave no keyboard control; the program said:\n") +
               jolvex.Output();
    return {};
}

QString WaylandChatRun::StartWithoutPortal() {
    jolvex.OverrideEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    if (!jolvex.Start())
        return QStringLiteral("the program did not start");
    bar = jolvex.WaitForBar();
    return bar.isEmpty() ? QStringLiteral("no bar") : QString();
}

QRect WaylandChatRun::Label(int index) const {
    const QStringList shown = pasted ? QStringList({"系统", "最近使用", "表情", "文字"})
                                     : QStringList({"系统", "表情", "文字"});
    return LabelRects(session.Geometry(bar), shown)[index == 0 ? 0 : index + (pasted ? 1 : 0)];
}

bool WaylandChatRun::HoverUntilPreview(const QPoint& at) {
    // A pointer that jumped there the moment the popup appeared may still count for the window
    // below it, so the pointer rests there as a hand does, with a small move now and then.
    for (int i = 0; i < 5; ++i) {
        session.MoveTo(at + QPoint(i % 2, 0));
        if (!session.WaitForWindow(kPreviewTitle, 2000).isEmpty())
            return true;
    }
    return false;
}

QString WaylandChatRun::ChooseEntry(int label, int row, QElapsedTimer* sinceClick) {
    session.Click(Label(label).center());
    const QString window = session.WaitForWindow(kMenuTitle);
    if (window.isEmpty())
        return QStringLiteral("the popup did not open; the program said:\n") + jolvex.Output();
    const QRect menu = session.Geometry(window);
    const QPoint entry(menu.x() + 40, menu.y() + 12 + row * 22);
    // The popup takes the pointer once the entry's preview shows: mutter may hand a press made
    // the moment a window appears to the window that was there before.
    if (!HoverUntilPreview(entry))
        return QStringLiteral("no preview of the entry: the popup did not take the pointer");
    if (sinceClick)
        sinceClick->start();
    session.Click(entry);
    if (!session.WaitForNoWindow(kMenuTitle))
        return QStringLiteral("the popup did not close");
    pasted = true;
    return {};
}
