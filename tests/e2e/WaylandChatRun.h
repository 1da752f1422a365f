#pragma once

#include "ChatReceiver.h"
#include "JolvexRun.h"
#include "WaylandDesktop.h"

#include <memory>

#include <QElapsedTimer>
#include <QRect>
#include <QString>

// The program on a headless Wayland desktop (GNOME unless told) beside a native receiving chat
// window, over
// a small library: 表情 (a picture) and 文字 (two snippets, the first two lines of Chinese).
// What the Wayland tests and the load benchmark drive. Each step returns what went wrong, or
// an empty string.
class WaylandChatRun {
public:
    WaylandChatRun();
    // `xwaylandChat`: the chat is an X window through XWayland instead of a native one.
    explicit WaylandChatRun(std::unique_ptr<WaylandDesktop> desktop, bool xwaylandChat = false);

    // The session and the chat window are up, the chat has the focus.
    QString Ready();
    // Starts the program; the portal's dialog takes the focus from the chat and gets an
    // answer, then the chat has the focus again.
    QString StartAndAnswerThePortal(bool grant);
    // Starts the program where nothing asks before keys are sent (KDE's portal, sway's
    // virtual keyboard); else as StartAndAnswerThePortal(true).
    QString StartAndAllowKeys();
    // Starts the program without a session bus: no portal, no dialog.
    QString StartWithoutPortal();
    // The label of the library's folder `index` (0: 系统) as the bar shows it now: after the
    // first paste 最近使用 stands after 系统 and the folders move right.
    QRect Label(int index) const;
    // Rests the pointer on a popup's entry until its preview shows (the popup has the pointer).
    bool HoverUntilPreview(const QPoint& at);
    // Opens the label's popup and clicks its entry in row `row` (snippets: one row each). The
    // clock, when given, starts at the click on the entry.
    QString ChooseEntry(int label, int row, QElapsedTimer* sinceClick = nullptr);

private:
    std::unique_ptr<WaylandDesktop> desktop_;

public:
    WaylandDesktop& session;
    ChatReceiver chat;
    JolvexRun jolvex{session};
    QString bar;
    bool pasted = false; // something was chosen: 最近使用 shows
};
