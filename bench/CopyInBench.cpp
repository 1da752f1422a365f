// Dropped files copied in while the GUI thread keeps running: the longest the GUI thread went
// without turning (a 1 ms timer's longest gap) from the drop to the popup's refill, the time
// the copy took, and the growth of the peak resident memory. Each case runs in a fresh process
// of this program (`--run CASE`), so that the peak memory the kernel reports is its own; the
// case "nothing" gives the baseline.
#include "app/CopyInTask.h"
#include "library/CopyIn.h"
#include "popup/DroppedData.h"

#include "FixturePictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

namespace {
constexpr qint64 kBigBytes = 300ll << 20;
constexpr int kSmallPictures = 2000;

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The sources of a case, made in `outside`.
QStringList makeSources(QString name, const QString& outside) {
    name.remove(QStringLiteral("-here"));
    const QByteArray png = EncodedPicture(TestPattern(QSize(32, 32)), "PNG");
    if (name == "folder") {
        const QString folder = outside + "/2000 pictures";
        QDir().mkpath(folder);
        for (int i = 0; i < kSmallPictures; ++i) {
            QFile file(folder + QString("/p%1.png").arg(i, 4, 10, QChar('0')));
            if (file.open(QIODevice::WriteOnly))
                file.write(png);
        }
        return {folder};
    }
    if (name == "big") {
        // A picture by its first bytes, 300 MB by its length.
        QFile file(outside + "/big.png");
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(png);
        const QByteArray filler(1 << 20, '\x5a');
        for (qint64 written = png.size(); written < kBigBytes; written += filler.size())
            file.write(filler.constData(), std::min<qint64>(filler.size(), kBigBytes - written));
        return {file.fileName()};
    }
    return {};
}

int runCase(const QString& name) {
    QTemporaryDir outside;
    QTemporaryDir library;
    const QStringList sources = makeSources(name, outside.path());
    const long peakBefore = peakKilobytes();
    qint64 longestGapMs = 0;
    QElapsedTimer sinceTurn;
    QElapsedTimer took;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTurn.elapsed());
        sinceTurn.restart();
    });
    int added = 0;
    CopyInTask task(
        sources, library.path(), QString(), [](qint64, qint64) {},
        [&](const CopyInReport& report) {
            added = static_cast<int>(report.added.size());
            longestGapMs = std::max(longestGapMs, sinceTurn.elapsed());
            QCoreApplication::quit();
        });
    // "browser": a picture whose source saves it after the drop, the second half 300 ms later,
    // as Firefox does; waited for on a timer, then written into the library.
    QMimeData browserDrag;
    browserDrag.setData("XdndDirectSave0", "S");
    const QByteArray picture = EncodedPicture(TestPattern(QSize(400, 300)), "PNG");
    const auto dropFromBrowser = [&] {
        const DroppedData data = readDroppedData(browserDrag, [&](const QString& path) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(picture.left(picture.size() / 2));
            QTimer::singleShot(300, [path, rest = picture.mid(picture.size() / 2)] {
                QFile file(path);
                if (file.open(QIODevice::Append))
                    file.write(rest);
            });
            return true;
        });
        waitForSavedPicture(data, nullptr, [&](const DroppedData& saved) {
            CopyInReport report =
                writePictureFile(saved.pictureBytes, QStringLiteral("dropped"), library.path());
            listCopiedEntries(library.path(), QString(), report);
            added = static_cast<int>(report.added.size());
            longestGapMs = std::max(longestGapMs, sinceTurn.elapsed());
            QCoreApplication::quit();
        });
    };
    // "-here": the same copy on the GUI thread, as drops were copied before the task.
    const bool here = name.endsWith(QStringLiteral("-here"));
    QTimer::singleShot(0, [&] {
        sinceTurn.start();
        took.start();
        turns.start();
        if (name == QStringLiteral("browser")) {
            dropFromBrowser();
        } else if (sources.isEmpty()) {
            QCoreApplication::quit();
        } else if (here) {
            added = static_cast<int>(copyFilesInto(sources, library.path()).added.size());
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        } else {
            task.start();
        }
    });
    QCoreApplication::exec();
    std::printf("%s %lld %lld %ld %d\n", qPrintable(name), took.elapsed(), longestGapMs,
                peakKilobytes() - peakBefore, added);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--run") == 0)
        return runCase(QString::fromLocal8Bit(argv[2]));
    std::printf("%-36s %8s %14s %14s\n", "dropped", "copy ms", "longest gap ms", "peak +MB");
    const char* const cases[][2] = {
        {"folder", "a folder of 2,000 small pictures"},
        {"folder-here", "  the same on the GUI thread"},
        {"big", "a 300 MB file named .png"},
        {"big-here", "  the same on the GUI thread"},
        {"browser", "a picture its browser saves later"},
    };
    for (const auto& [name, caption] : cases) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--run", name});
        child.waitForFinished(600000);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 5) {
            std::printf("%-36s failed\n", caption);
            continue;
        }
        std::printf("%-36s %8s %14s %14.1f\n", caption, fields[1].constData(),
                    fields[2].constData(), fields[3].toLong() / 1024.0);
    }
    return 0;
}
