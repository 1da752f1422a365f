// The search over a library of 10,000 names, a keystroke at a time: each query's results
// against a plain substring scan of the same names (the goal: under 5 ms a keystroke), and
// making the names ready (their readings worked out once), which the index does off the GUI
// thread.
#include "search/NameMatch.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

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
} // namespace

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
