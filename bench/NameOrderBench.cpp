// SPDX-License-Identifier: MIT
// The lists' order of names, NameOrder::sort, on one thread (a key a name, then std::sort of
// the keys) and on the threads a start-up read uses, for names as the start folder's icons
// are called and for names of every kind, 1,000 to 300,000 of them. Beside them the one
// thread's two steps apart: making the keys, and std::sort of the keys made. Wall time, and
// the process's CPU time (every thread's).
#include "files/BackgroundSnapshot.h"
#include "files/NameOrder.h"

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Names as the start folder's: every tenth entry of "archivo0" ... an icon, in three cases,
// in no order (a folder's own order is a hash's).
std::vector<QString> startFolderNames(int count)
{
    static const char *const kEndings[] = {".ico", ".ICO", ".Ico"};
    std::vector<QString> names;
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        names.push_back(QStringLiteral("archivo%1").arg(i * 10) + QLatin1String(kEndings[i % 3]));
    std::shuffle(names.begin(), names.end(), std::mt19937(20'000));
    return names;
}

// Names as people give them: words with capitals, accents and ñ, numbers with and without
// leading zeros, dates, copies' "(2)", blanks, dashes and points, each name once.
std::vector<QString> mixedNames(int count)
{
    static const QStringList kWords = {
        QStringLiteral("icono"),       QStringLiteral("Icono"),       QStringLiteral("\u00edcono"),
        QStringLiteral("Carpeta"),     QStringLiteral("escritorio"),  QStringLiteral("Papelera"),
        QStringLiteral("ni\u00f1o"),   QStringLiteral("Ni\u00f1a"),   QStringLiteral("caf\u00e9"),
        QStringLiteral("Cami\u00f3n"), QStringLiteral("\u00e1rbol"),  QStringLiteral("Arbol"),
        QStringLiteral("red"),         QStringLiteral("RED"),         QStringLiteral("disco"),
        QStringLiteral("impresora"),   QStringLiteral("Stra\u00dfe"), QStringLiteral("\u00e9t\u00e9"),
        QStringLiteral("Ag\u00fcero"), QStringLiteral("llave"),       QStringLiteral("ch\u00e1chara"),
        QStringLiteral("Z\u00fcrich"), QStringLiteral("zorro"),       QStringLiteral("IMG"),
    };
    static const QStringList kJoins = {QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("_"),
                                       QStringLiteral("."), QString()};
    static const QStringList kEndings = {QStringLiteral(".ico"), QStringLiteral(".ICO"), QStringLiteral(".Ico"),
                                         QStringLiteral(".cur"), QStringLiteral(".png")};
    std::mt19937 random(30'000);
    const auto pick = [&](const QStringList &from) { return from[int(random() % unsigned(from.size()))]; };
    std::set<QString> seen;
    std::vector<QString> names;
    names.reserve(std::size_t(count));
    while (int(names.size()) < count) {
        QString name = pick(kWords);
        switch (random() % 6) {
        case 0: // icono 12, icono-007
            name += pick(kJoins) + QString::number(random() % 1000).rightJustified(int(random() % 4), u'0');
            break;
        case 1: // two words
            name += pick(kJoins) + pick(kWords);
            break;
        case 2: // IMG_2024-05-01 12.34.56
            name += QStringLiteral("_%1-%2-%3 %4.%5.%6")
                        .arg(2000 + random() % 30)
                        .arg(1 + random() % 12, 2, 10, QLatin1Char('0'))
                        .arg(1 + random() % 28, 2, 10, QLatin1Char('0'))
                        .arg(random() % 24, 2, 10, QLatin1Char('0'))
                        .arg(random() % 60, 2, 10, QLatin1Char('0'))
                        .arg(random() % 60, 2, 10, QLatin1Char('0'));
            break;
        case 3: // a copy: "Carpeta (3)"
            name += QStringLiteral(" (%1)").arg(2 + random() % 40);
            break;
        case 4: // three words and a number
            name += pick(kJoins) + pick(kWords) + pick(kJoins) + pick(kWords) + QString::number(random() % 100'000);
            break;
        default: // a word and a long number
            name += QString::number(random());
            break;
        }
        name += pick(kEndings);
        if (seen.insert(name).second)
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<QString> namesOf(int kind, int count)
{
    return kind == 0 ? startFolderNames(count) : mixedNames(count);
}

void label(benchmark::State &state)
{
    state.SetLabel(state.range(0) == 0 ? "start folder's names" : "mixed names");
    state.counters["names"] = double(state.range(1));
}

// One thread: each name keyed, then std::sort of the keys.
void BM_NameOrder_OneThread(benchmark::State &state)
{
    const std::vector<QString> names = namesOf(int(state.range(0)), int(state.range(1)));
    const QLocale locale = files::NameOrder::locale();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> sorted = names;
        state.ResumeTiming();
        files::NameOrder::sort(sorted, locale, 1);
        benchmark::DoNotOptimize(sorted.data());
    }
    label(state);
}

// Two threads, and the threads of a start-up read (BackgroundSnapshot::threads()).
void BM_NameOrder_Threads(benchmark::State &state)
{
    const std::vector<QString> names = namesOf(int(state.range(0)), int(state.range(1)));
    const QLocale locale = files::NameOrder::locale();
    const int threads = int(state.range(2));
    std::vector<QString> expected = names;
    files::NameOrder::sort(expected, locale, 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> sorted = names;
        state.ResumeTiming();
        files::NameOrder::sort(sorted, locale, threads);
        state.PauseTiming();
        if (sorted != expected)
            state.SkipWithError("the threads' order is not the one thread's");
        state.ResumeTiming();
    }
    label(state);
    state.counters["threads"] = threads;
}

QCollator listCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

using Keyed = std::pair<QCollatorSortKey, QString>;

std::vector<Keyed> keysOf(const std::vector<QString> &names, const QCollator &collator)
{
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (const QString &name : names)
        keyed.emplace_back(collator.sortKey(name), name);
    return keyed;
}

// The one thread's first step alone: a key a name.
void BM_NameOrder_KeysAlone(benchmark::State &state)
{
    const std::vector<QString> names = namesOf(int(state.range(0)), int(state.range(1)));
    const QCollator collator = listCollator(files::NameOrder::locale());
    for (auto _ : state) {
        std::vector<Keyed> keyed = keysOf(names, collator);
        benchmark::DoNotOptimize(keyed.data());
        state.PauseTiming();
        keyed = {};
        state.ResumeTiming();
    }
    label(state);
}

// Its second step alone: std::sort of the keys made, by the lists' comparison.
void BM_NameOrder_SortOfKeys(benchmark::State &state)
{
    const std::vector<QString> names = namesOf(int(state.range(0)), int(state.range(1)));
    const std::vector<Keyed> keys = keysOf(names, listCollator(files::NameOrder::locale()));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Keyed> keyed = keys;
        state.ResumeTiming();
        std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
            const int order = a.first.compare(b.first);
            return order != 0 ? order < 0 : a.second < b.second;
        });
        benchmark::DoNotOptimize(keyed.data());
    }
    label(state);
}

constexpr int kCounts[] = {1'000, 2'000, 5'000, 10'000, 30'000, 100'000, 300'000};

void times(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    for (int kind : {0, 1}) {
        for (int count : kCounts)
            benchmark->Args({kind, count});
    }
    benchmark->ArgNames({"mixed", "n"})->Apply(times);
}

void sizesAndThreads(benchmark::internal::Benchmark *benchmark)
{
    std::set<int> threads = {2, files::BackgroundSnapshot::threads()};
    for (int kind : {0, 1}) {
        for (int count : kCounts) {
            for (int n : threads)
                benchmark->Args({kind, count, n});
        }
    }
    benchmark->ArgNames({"mixed", "n", "threads"})->Apply(times);
}

BENCHMARK(BM_NameOrder_OneThread)->Apply(sizes);
BENCHMARK(BM_NameOrder_Threads)->Apply(sizesAndThreads);
BENCHMARK(BM_NameOrder_KeysAlone)->Apply(sizes);
BENCHMARK(BM_NameOrder_SortOfKeys)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
