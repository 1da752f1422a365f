// The search over a library of 10,000 names, a keystroke at a time: each query's results
// against a plain substring scan of the same names (the goal: under 5 ms a keystroke), and
// making the names ready (their readings worked out once), which the index does off the GUI
// thread. Then the index built over 10,000 files on disk, with the longest the GUI thread
// waited meanwhile (the goal: never 50 ms).
#include "search/NameMatch.h"
#include "search/SearchIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int kNames = 10000;

// Names as a library has them: Chinese words of two to four characters, Latin names with
// numbers, and a few of both.
QStringList LibraryNames() {
    const QString common = QString::fromUtf8(
        "你好我们他的是在有个人这中大为上来说国和地也子时道出而要于就下得可年生会自着去之过家学"
        "对小多然后天心么都好看起发当没成只如事把还用第样想开手十美猫狗笑哭晚安早加油谢爱");
    QRandomGenerator random(42);
    QStringList names;
    for (int i = 0; i < kNames; ++i) {
        QString name;
        if (i % 5 == 4) {
            name = QStringLiteral("smile%1").arg(i);
        } else {
            const int length = 2 + static_cast<int>(random.bounded(3));
            for (int c = 0; c < length; ++c)
                name += common[static_cast<qsizetype>(random.bounded(common.size()))];
            if (i % 7 == 0)
                name += QStringLiteral("dog");
        }
        names << name + QStringLiteral(".gif");
    }
    return names;
}

const QStringList& Names() {
    static const QStringList names = LibraryNames();
    return names;
}

const std::vector<MatchableName>& Matchable() {
    static const std::vector<MatchableName> matchable = [] {
        std::vector<MatchableName> made;
        for (const QString& name : Names())
            made.emplace_back(name);
        return made;
    }();
    return matchable;
}

void Keystroke(benchmark::State& state, const char* query) {
    const std::u32string typed = MatchableName::preparedQuery(QString::fromUtf8(query));
    const std::vector<MatchableName>& names = Matchable();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const MatchableName& name : names)
            found += name.match(typed).has_value() ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}

void SubstringScan(benchmark::State& state, const char* query) {
    const QString typed = QString::fromUtf8(query);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString& name : Names())
            found += name.contains(typed, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}

void MakeNamesReady(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<MatchableName> made;
        made.reserve(static_cast<size_t>(Names().size()));
        for (const QString& name : Names())
            made.emplace_back(name);
        benchmark::DoNotOptimize(made.data());
    }
}

// The index of a library of 10,000 pictures in 20 folders, built as at the program's start,
// while a timer on the GUI thread measures the longest wait between two of its ticks; then
// the first query over it.
void BuildIndexBesideTheGuiThread(benchmark::State& state) {
    QTemporaryDir library;
    for (int i = 0; i < Names().size(); ++i) {
        const QString folder = library.path() + QStringLiteral("/folder%1").arg(i % 20);
        QDir().mkpath(folder);
        QFile(folder + QLatin1Char('/') + Names()[i]).open(QIODevice::WriteOnly);
    }
    qint64 longestGap = 0;
    qint64 built = 0;
    int entries = 0;
    for (auto _ : state) {
        SearchIndex index(library.path());
        QEventLoop wait;
        QObject::connect(&index, &SearchIndex::ready, &wait, &QEventLoop::quit);
        QElapsedTimer sinceTick;
        QElapsedTimer clock;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.elapsed());
            sinceTick.restart();
        });
        clock.start();
        sinceTick.start();
        ticks.start();
        index.build();
        wait.exec();
        longestGap = std::max(longestGap, sinceTick.elapsed()); // the swap-in at the end
        built = clock.elapsed();
        entries = index.size();
    }
    state.counters["entries"] = entries;
    state.counters["built in (ms)"] = static_cast<double>(built);
    state.counters["longest GUI gap (ms)"] = static_cast<double>(longestGap);
}
} // namespace

BENCHMARK(BuildIndexBesideTheGuiThread)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, initial_n, "n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, initials_nh, "nh")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, pinyin_nihao, "nihao")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, latin_smile1, "smile1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, chinese_你好, "你好")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SubstringScan, latin_smile1, "smile1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SubstringScan, chinese_你好, "你好")->Unit(benchmark::kMillisecond);
BENCHMARK(MakeNamesReady)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
