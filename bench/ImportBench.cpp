// Time to import an installation package of 1,000 pictures in 10 groups, each with its entry
// in Face.Xml: 7z unpacking, the renaming and the moves into the library; and the longest the
// GUI thread went without turning meanwhile.
#include "import/PackageImporter.h"

#include "base/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {
// Writes the package once; its path.
QString ThousandPicturePackage(const QTemporaryDir& folder) {
    const QString source = folder.filePath("source");
    QStringList description;
    // Pictures go into ten folders by i / 100, so picture 250 lands in Files/g2.
    for (int i = 0; i < 1000; ++i) {
        const QString group = QString("%1/Files/g%2").arg(source).arg(i / 100);
        QDir().mkpath(group);
        // The name is i as four hex digits (i = 255 gives 00ff.gif), the same form as the
        // FileIndex written below, so each description entry names its own file.
        QFile picture(QString("%1/%2.gif").arg(group).arg(i, 4, 16, QChar('0')));
        picture.open(QIODevice::WriteOnly);
        picture.write(QByteArray(2000, char(i)));
        description << QString("<FACE FileIndex=\"%1.gif\">").arg(i, 4, 16, QChar('0'))
                    << QString("<FileName>face %1.gif</FileName>").arg(i) << "</FACE>";
    }
    QDir().mkpath(source + "/config");
    QFile face(source + "/config/Face.Xml");
    face.open(QIODevice::WriteOnly);
    face.write(encodeUnicodeLines(description));
    face.close();
    const QString package = folder.filePath("thousand.eip");
    QProcess gsf;
    // gsf is given the relative names Files and config, so it must run inside the source folder.
    gsf.setWorkingDirectory(source);
    gsf.start("gsf", {"createole", package, "Files", "config"});
    gsf.waitForFinished(60000);
    return package;
}

void ImportPackage(benchmark::State& state) {
    QTemporaryDir folder;
    // The package is made once, before timing starts, and every iteration imports the same one.
    const QString package = ThousandPicturePackage(folder);
    int round = 0;
    for (auto _ : state) {
        // Each iteration imports into a new folder (library0, library1, ...), so pictures moved in
        // one round cannot affect the next.
        const QString library = folder.filePath(QString("library%1").arg(round++));
        QDir().mkpath(library);
        PackageImporter importer(QStringLiteral("/nonexistent/"), library);
        // The GUI thread's longest gap: a 1 ms timer's.
        qint64 longestGapMs = 0;
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            // restart() returns the time since the previous tick and restarts the clock, so each
            // tick records one gap.
            longestGapMs = std::max(longestGapMs, sinceTurn.restart());
        });
        turns.start(1);
        PackageImporter::Outcome outcome = PackageImporter::Outcome::Nothing;
        QEventLoop importing;
        importer.start(package, library, [&](PackageImporter::Outcome ended) {
            outcome = ended;
            importing.quit();
        });
        // The timer ticks only while this loop runs, so the gap it reports covers the import
        // alone.
        importing.exec();
        if (outcome != PackageImporter::Outcome::Imported)
            state.SkipWithError(importer.error().toUtf8().constData());
        // The counter keeps the largest gap across the three iterations; it starts at 0 the first
        // time it is read.
        state.counters["longest GUI gap ms"] =
            std::max<double>(state.counters["longest GUI gap ms"], longestGapMs);
    }
}
} // namespace

BENCHMARK(ImportPackage)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // This must be set before QApplication is constructed, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
