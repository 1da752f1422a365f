// Start-up time from process start to a visible bar, and CPU time the program uses while the
// bar sits idle and while a popup is open (waiting for an outside press), on a private
// Xvfb + openbox.
#include "JolvexRun.h"
#include "Median.h"
#include "XSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
// User plus system CPU time of a process, in milliseconds.
double CpuMilliseconds(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    // Fields after the command name: state is 0, utime is 11, stime is 12.
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / sysconf(_SC_CLK_TCK);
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
    // Alternating runs, so that a machine busy for a while weighs on both alike.
    const auto timeToBar = [&](const QString& program) {
        JolvexRun run(session, program);
        for (int i = 0; i < 8; ++i)
            run.MakeFolder(QString("数据/folder %1").arg(i));
        QElapsedTimer timer;
        timer.start();
        run.Start();
        return run.WaitForBar().isEmpty() ? -1.0 : timer.nsecsElapsed() / 1e6;
    };
    QList<double> startups;
    QList<double> minimalStartups;
    for (int run = 0; run < 11; ++run) {
        startups << timeToBar(QString());
        minimalStartups << timeToBar(QStringLiteral(JOLVEX_MINIMAL_BAR_BINARY));
        if (startups.last() < 0 || minimalStartups.last() < 0)
            return 1;
    }

    JolvexRun jolvex(session);
    jolvex.MakeFolder("数据/表情");
    jolvex.Start();
    const QString bar = jolvex.WaitForBar();
    QThread::msleep(500);
    const int seconds = 5;
    const double idleBefore = CpuMilliseconds(jolvex.ProcessId());
    QThread::sleep(seconds);
    const double idle = CpuMilliseconds(jolvex.ProcessId()) - idleBefore;

    const QRect geometry = session.Geometry(bar);
    session.Click(QPoint(geometry.x() + 12, geometry.y() + 13));
    QThread::msleep(500);
    const double openBefore = CpuMilliseconds(jolvex.ProcessId());
    QThread::sleep(seconds);
    const double open = CpuMilliseconds(jolvex.ProcessId()) - openBefore;

    std::printf("%-44s %10s\n", "measure", "value");
    std::printf("%-44s %8.1f ms\n", "start to visible bar (median of 11)", Median(startups));
    std::printf("%-44s %8.1f ms\n", "start to visible bar (slowest of 11)",
                *std::max_element(startups.begin(), startups.end()));
    std::printf("%-44s %8.1f ms\n", "minimal Qt bar (median of 11)", Median(minimalStartups));
    std::printf("%-44s %8.2f x\n", "program against the minimal bar",
                Median(startups) / Median(minimalStartups));
    std::printf("%-44s %8.1f ms\n",
                QString("CPU while idle, %1 s").arg(seconds).toUtf8().constData(), idle);
    std::printf("%-44s %8.1f ms\n",
                QString("CPU with a popup open, %1 s").arg(seconds).toUtf8().constData(), open);
    return 0;
}
