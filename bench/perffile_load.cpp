// Loading a large system performance file, plain and compressed, with the throughput in MB of
// input per second and the peak memory against the size of the store that the load builds.
// The input (about 200 MB of keyed text) is generated once into the temporary folder.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platformfiles/ClosedPositionExtractor.h"
#include "platformfiles/asFastFileLoader.h"
#include "support/PerformanceFileWriter.h"

namespace {

constexpr qint64 kTargetSize = 200LL * 1000 * 1000;
constexpr int kSlots = 10;

QString benchFolder() { return QDir::tempPath() + QStringLiteral("/varsolo-bench"); }
QString plainFile() { return benchFolder() + QStringLiteral("/perf-200MB.txt"); }
QString containerFile() { return benchFolder() + QStringLiteral("/perf-200MB.perf"); }

// Writes closed positions slot by slot until the text reaches the target size; the counts
// go last (the loader does not care where a key stands).
void generateInputs() {
    if (QFileInfo(plainFile()).size() >= kTargetSize && QFileInfo::exists(containerFile())) return;
    QDir().mkpath(benchFolder());
    QFile out(plainFile());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    std::mt19937 rng(7);
    std::normal_distribution<double> profit(120.0, 900.0);
    TPerformanceFileWriter chunk;
    TPerformanceFileWriter::ClosedPosition p;
    p.symbol = "ES";
    const qint64 perSlot = kTargetSize / kSlots;
    std::vector<int> counts(kSlots, 0);
    qint64 written = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string slotPrefix = "ClosedPositionsTableItem_" + std::to_string(slot) + "_";
        while (written < perSlot * (slot + 1)) {
            p.profit = std::round(profit(rng) * 4) / 4;
            p.commission = 9.5;
            p.entry = 44000 + counts[slot] * 0.7;
            p.exit = p.entry + 0.5;
            chunk.addPosition(
                slotPrefix + "ClosedPositionsListItem_" + std::to_string(counts[slot]) + "_", p);
            ++counts[slot];
            if (chunk.text().size() > (1 << 20)) {
                written += out.write(chunk.text().data(), static_cast<qint64>(chunk.text().size()));
                chunk.clear();
            }
        }
    }
    chunk.addInt("ClosedPositionsTableCount", kSlots);
    for (int slot = 0; slot < kSlots; ++slot)
        chunk.addInt(
            "ClosedPositionsTableItem_" + std::to_string(slot) + "_ClosedPositionsListCount",
            counts[slot]);
    out.write(chunk.text().data(), static_cast<qint64>(chunk.text().size()));
    out.close();
    TPerformanceFileWriter::compressFile(plainFile(), containerFile());
}

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
    return -1;
}

// Resets the peak so that it covers only what follows.
long resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKiB("VmRSS");
}

void reportMemory(benchmark::State& state, long rssBefore, std::size_t storeBytes) {
    const double peakMB = (statusKiB("VmHWM") - rssBefore) / 1024.0;
    const double storeMB = storeBytes / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peakMB;
    state.counters["store_MB"] = storeMB;
    state.counters["over_store_MB"] = peakMB - storeMB;
}

void load(benchmark::State& state, const QString& file) {
    generateInputs();
    const qint64 input = QFileInfo(file).size();
    const qint64 text = QFileInfo(plainFile()).size();
    long rss = 0;
    std::size_t store = 0;
    int keys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rss = resetPeak();
        state.ResumeTiming();
        const TasFastFileLoader loader(file);
        state.PauseTiming();
        store = loader.memoryUsage();
        keys = loader.keyCount();
        reportMemory(state, rss, store);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * input);
    state.counters["input_MB"] = input / 1e6;
    state.counters["text_MB_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * text) / 1e6, benchmark::Counter::kIsRate);
    state.counters["keys"] = keys;
}

void BM_LoadPlain(benchmark::State& state) { load(state, plainFile()); }
void BM_LoadContainer(benchmark::State& state) { load(state, containerFile()); }

// zlib's own inflate of the same container into a discarded buffer: the baseline for the
// container's goal (within 1.5 x this plus the plain load).
void BM_InflateOnly(benchmark::State& state) {
    generateInputs();
    QFile in(containerFile());
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    std::vector<unsigned char> out(1 << 20);
    for (auto _ : state) {
        z_stream zs;
        std::memset(&zs, 0, sizeof zs);
        inflateInit(&zs);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + 17));
        zs.avail_in = static_cast<uInt>(bytes.size() - 17);
        int status = Z_OK;
        while (status == Z_OK) {
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(out.size());
            status = inflate(&zs, Z_NO_FLUSH);
            benchmark::DoNotOptimize(out.data());
        }
        inflateEnd(&zs);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The whole extraction a run does: load, read the model, take the net profits.
void BM_ExtractPlain(benchmark::State& state) {
    generateInputs();
    const qint64 input = QFileInfo(plainFile()).size();
    MyDoubleList positions;
    double days = 0;
    for (auto _ : state) {
        const bool ok =
            TClosedPositionExtractor::extractClosedPositions(plainFile(), positions, days);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * input);
    state.counters["positions"] = static_cast<double>(positions.size());
}

}  // namespace

BENCHMARK(BM_InflateOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadContainer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExtractPlain)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

BENCHMARK_MAIN();
