// The search key against a label's press, on a private Xvfb + openbox with the real program:
// from the key (XTest) to the search window on the screen, and from a press on a label to its
// popup of 100 pictures on the screen (the goal: the search within 1.5 times the popup). Both
// are seen the same way, by polling the window list, so the polling's cost weighs on both
// alike.
#include "BarLabels.h"
#include "JolvexRun.h"
#include "Median.h"
#include "XSession.h"

#include "FixturePictures.h"
#include "support/TempTree.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {
// Milliseconds from `act` until one window titled `title` shows; -1 when none did.
double TimeToWindow(const XSession& session, const QString& title,
                    const std::function<void()>& act) {
    QElapsedTimer timer;
    timer.start();
    act();
    while (session.FindWindows(title).size() != 1)
        if (timer.elapsed() > 10000)
            return -1;
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    XSession session;
    if (!session.Ready()) {
        std::fprintf(stderr, "Xvfb and openbox did not start\n");
        return 1;
    }
    JolvexRun run(session);
    run.Write(QStringLiteral("数据/Order.ini"), Utf16LeLines({QStringLiteral("表情")}));
    run.MakeFolder(QStringLiteral("数据/表情"));
    for (int i = 0; i < 100; ++i)
        TestPattern(QSize(96, 72))
            .save(run.DataDir() + QString("/表情/p%1.png").arg(i, 3, 10, QChar('0')));
    run.OverrideEnvironment("QT_LOGGING_RULES", "jolvex.search.info=true");
    if (!run.Start() || run.WaitForBar().isEmpty())
        return 1;
    const QRect bar = run.BarGeometry();
    const QRect label = LabelRects(bar, {QStringLiteral("系统"), QStringLiteral("表情")})[1];
    // Every thumbnail made once, as in a library used before.
    session.Click(label.center());
    session.WaitForWindow("^Jolvex menu$");
    WaitUntil([] { return false; }, 3000);
    session.Click(label.center());
    session.WaitForNoWindow("^Jolvex menu$");

    QList<double> search;
    QList<double> popup;
    for (int i = 0; i < 11; ++i) {
        search << TimeToWindow(session, "^Jolvex 搜索$", [&] {
            session.XDo({"key", "ctrl+alt+j"});
        });
        session.XDo({"key", "Escape"});
        session.WaitForNoWindow("^Jolvex 搜索$");
        popup << TimeToWindow(session, "^Jolvex menu$", [&] { session.Click(label.center()); });
        session.Click(label.center());
        session.WaitForNoWindow("^Jolvex menu$");
        if (search.last() < 0 || popup.last() < 0)
            return 1;
    }
    std::printf("search key to a visible search popup: median %.1f ms\n", Median(search));
    std::printf("label press to a visible popup of 100 pictures: median %.1f ms\n", Median(popup));
    std::printf("ratio: %.2f (goal: at most 1.5)\n", Median(search) / Median(popup));
    return 0;
}
