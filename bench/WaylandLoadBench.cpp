// On a headless Wayland session (GNOME, KDE or sway) with every core kept busy (stress-ng):
// alternating pastes of two snippets into a native window (does each bring the snippet just chosen,
// and how long from the click to the text), and presses on the native window while a popup is open
// (does each close the popup without reaching the window), both at once after the label press and
// once the popup shows.
#include "KWinSession.h"
#include "SwaySession.h"
#include "WaylandChatRun.h"
#include "WaylandSession.h"

#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
constexpr int kPastes = 100;
constexpr int kPresses = 100;
const QString kMenuTitle = QStringLiteral("^Jolvex menu$");
const QString kGreeting = QStringLiteral("你好\\n世界"); // as the receiver reports line breaks

struct PasteCounts {
    int stale = 0;
    int missing = 0;
    QList<qint64> clickToText;
};

PasteCounts AlternatingPastes(WaylandChatRun& run) {
    const QStringList expected{kGreeting, QStringLiteral("晚安")};
    PasteCounts counts;
    for (int i = 0; i < kPastes; ++i) {
        const qsizetype before = run.chat.Reports().size();
        QElapsedTimer clock;
        if (const QString problem = run.ChooseEntry(2, i % 2, &clock); !problem.isEmpty()) {
            std::fprintf(stderr, "paste %d: %s\n", i, qPrintable(problem.left(300)));
            ++counts.missing;
            continue;
        }
        QString pasted;
        WaitUntil(
            [&] {
                for (const QString& report : run.chat.Reports().mid(before))
                    if (report.startsWith("paste-"))
                        pasted = report;
                return !pasted.isEmpty();
            },
            5000);
        if (pasted.isEmpty()) {
            std::fprintf(stderr, "paste %d: nothing arrived in 5 s\n", i);
            ++counts.missing;
            continue;
        }
        counts.clickToText << clock.elapsed();
        if (pasted != "paste-text " + expected[i % 2])
            ++counts.stale;
    }
    std::sort(counts.clickToText.begin(), counts.clickToText.end());
    return counts;
}

struct PressCounts {
    int reachedTheWindow = 0;
    int leftThePopupOpen = 0;
};

// `onceSeen`: each press waits until the compositor shows the popup (a preview opens when the
// pointer rests on its first entry), as a user presses beside what they see; else it comes as
// soon as the popup's X window exists, possibly before the compositor shows it.
PressCounts PressesWhileAPopupIsOpen(WaylandChatRun& run, bool onceSeen) {
    PressCounts counts;
    const auto pressesOnTheChat = [&] { return run.chat.Reports().count("pressed"); };
    for (int i = 0; i < kPresses; ++i) {
        const qsizetype before = pressesOnTheChat();
        run.session.Click(run.Label(1 + i % 2).center());
        const QString popup = run.session.WaitForWindow(kMenuTitle);
        if (popup.isEmpty())
            continue;
        if (onceSeen) {
            const QRect menu = run.session.Geometry(popup);
            run.session.MoveTo(QPoint(menu.x() + 20, menu.y() + 12));
            run.session.WaitForWindow(QStringLiteral("^Jolvex preview$"), 3000);
        }
        run.session.Click(
            QPoint(XSession::screenWidth / 4 + (i % 7) * 20, XSession::screenHeight * 3 / 4));
        if (!run.session.WaitForNoWindow(kMenuTitle, 3000)) {
            ++counts.leftThePopupOpen;
            run.session.Click(run.Label(1 + i % 2).center());
            run.session.WaitForNoWindow(kMenuTitle, 3000);
        }
        // A press that reached the window is reported within a moment.
        WaitUntil([&] { return pressesOnTheChat() != before; }, 300);
        if (pressesOnTheChat() != before)
            ++counts.reachedTheWindow;
    }
    return counts;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // "sway" measures the pastes on a headless sway (data-control and a virtual keyboard), "kde"
    // on KWin (data-control and KDE's RemoteDesktop portal); the default is GNOME (XWayland's
    // clipboard and the portal). The outside presses are measured on GNOME and KDE.
    const QByteArray desktop = argc > 1 ? QByteArray(argv[1]) : QByteArray("gnome");
    const bool onSway = desktop == "sway";
    std::unique_ptr<WaylandDesktop> session;
    if (onSway)
        session = std::make_unique<SwaySession>();
    else if (desktop == "kde")
        session = std::make_unique<KWinSession>();
    else
        session = std::make_unique<WaylandSession>();
    WaylandChatRun run(std::move(session));
    if (const QString problem = run.Ready(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    QProcess load;
    load.start("stress-ng", {"--cpu", QString::number(2 * QThread::idealThreadCount()), "--timeout",
                             "900", "--quiet"});
    if (!load.waitForStarted()) {
        std::fprintf(stderr, "stress-ng did not start (Debian's stress-ng package)\n");
        return 1;
    }
    int status = 0;
    if (const QString problem = run.StartAndAllowKeys(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        status = 1;
    } else {
        const PasteCounts pastes = AlternatingPastes(run);
        const auto& times = pastes.clickToText;
        std::printf("%s, %d CPU hogs on %d cores\n", qPrintable(run.session.Name()),
                    2 * QThread::idealThreadCount(), QThread::idealThreadCount());
        std::printf("%-44s %8s\n", "measure", "value");
        std::printf("%-44s %5d of %d\n", "pastes that brought the previous snippet", pastes.stale,
                    kPastes);
        std::printf("%-44s %5d of %d\n", "pastes that brought nothing", pastes.missing, kPastes);
        if (!times.isEmpty()) {
            std::printf("%-44s %5lld ms\n", "click to text, median", times[times.size() / 2]);
            std::printf("%-44s %5lld ms\n", "click to text, worst", times.last());
        }
        if (onSway) {
            load.kill();
            load.waitForFinished();
            return status;
        }
        const PressCounts early = PressesWhileAPopupIsOpen(run, false);
        const PressCounts seen = PressesWhileAPopupIsOpen(run, true);
        for (const auto& [when, presses] : {std::pair{"at once", early}, {"once seen", seen}}) {
            std::printf("presses %-10s %-33s %5d of %d\n", when, "that reached the window",
                        presses.reachedTheWindow, kPresses);
            std::printf("presses %-10s %-33s %5d of %d\n", when, "that left the popup open",
                        presses.leftThePopupOpen, kPresses);
        }
    }
    load.kill();
    load.waitForFinished();
    return status;
}
