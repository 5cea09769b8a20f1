// Reading and writing a 1,000,000-line positions text file, in bytes per second.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <random>

#include "platformfiles/PositionsTextFile.h"

namespace {

// The number of values written, and the count every read must return.
constexpr std::size_t Lines = 1'000'000;

// Returns like those of a trading system: cents, a few with long fractions and exponents.
MyDoubleList sampleValues() {
    std::mt19937_64 rng(12345);
    std::normal_distribution<double> returns(40.0, 900.0);
    MyDoubleList values(Lines);
    for (std::size_t i = 0; i < Lines; ++i) {
        const double v = returns(rng);
        // Every tenth value is divided by 3 and left unrounded, which gives long fractions; the
        // others are rounded to cents, e.g. 123.456 becomes 123.46.
        values[i] = i % 10 == 0 ? v / 3.0 : std::round(v * 100) / 100;
    }
    return values;
}

// Built once through fixture(). It holds the values, the file saved with '.' as separator, and
// that file's size, which the read and write benchmarks report as bytes processed.
struct Fixture {
    QTemporaryDir dir;
    MyDoubleList values = sampleValues();
    // Members are initialised in declaration order, so dir exists before path is taken from it.
    QString path = dir.filePath("positions.txt");
    qint64 bytes = 0;
    Fixture() {
        TPositionsTextFile::save(path, values, QChar('.'));
        bytes = QFileInfo(path).size();
    }
};

Fixture& fixture() {
    // A function-local static, so the million values and the file are made on first use, outside
    // any timed loop, and shared by all three benchmarks.
    static Fixture f;
    return f;
}

void BM_ReadPositionsFile(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // A fresh list each iteration, so the size check counts only what this load produced.
        MyDoubleList list;
        if (!TPositionsTextFile::load(f.path, list, QChar('.')) || list.size() != Lines)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["lines"] = double(Lines);
}
BENCHMARK(BM_ReadPositionsFile)->Unit(benchmark::kMillisecond);

void BM_ReadPositionsFileCommaSeparator(benchmark::State& state) {
    Fixture& f = fixture();
    // The comma-separated copy is written once, on the first call, into the fixture's folder;
    // later calls reuse it.
    static const QString commaPath = [&] {
        const QString p = f.dir.filePath("positions-comma.txt");
        TPositionsTextFile::save(p, f.values, QChar(','));
        return p;
    }();
    // The byte count is measured from the comma file itself rather than taken from f.bytes.
    const qint64 bytes = QFileInfo(commaPath).size();
    for (auto _ : state) {
        MyDoubleList list;
        if (!TPositionsTextFile::load(commaPath, list, QChar(',')) || list.size() != Lines)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadPositionsFileCommaSeparator)->Unit(benchmark::kMillisecond);

void BM_WritePositionsFile(benchmark::State& state) {
    Fixture& f = fixture();
    // Each iteration overwrites the same file, so only one copy is ever on disk.
    const QString path = f.dir.filePath("written.txt");
    for (auto _ : state) {
        if (!TPositionsTextFile::save(path, f.values, QChar('.')))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}
BENCHMARK(BM_WritePositionsFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
