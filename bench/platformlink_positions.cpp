// Obtaining the positions of a 100,000-position system from the stand-in platform over a
// private session bus: every call of the read (owner look-up, chart, positions, index,
// snapshot, statistics, days) and the conversion of the array. Goal: under 0.5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>

#include "platformlink/DBusPlatformLink.h"
#include "support/PrivateBus.h"

namespace {

// This is the length of the netProfits array in the description, and so the number of values each
// read converts.
constexpr int Positions = 100'000;

// Holds everything the read needs for the whole process: the folder with the description, the
// private bus, the serving process, and the connection and link. Members are built in declaration
// order, and error stays empty only when every step went through.
struct Platform {
    QTemporaryDir dir;
    TPrivateBus bus;
    TStandinProcess standin;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<TDBusPlatformLink> link;
    QString error;

    Platform() {
        // A fixed seed means every run of this build writes the same values, so timings compare.
        std::mt19937_64 rng(7);
        std::normal_distribution<double> returns(40.0, 900.0);
        QByteArray json =
            "{\"busName\": \"Corvantis.CoreReady\", \"charts\": [{\"name\": \"ES\", "
            "\"systems\": [{\"name\": \"Big\", \"daysInMarket\": 2500, "
            "\"netProfits\": [";
        for (int i = 0; i < Positions; ++i) {
            if (i > 0) json += ',';
            // Each return is rounded to cents and printed with at most 10 significant digits; e.g.
            // 1234.5678 is written as 1234.57.
            json += QByteArray::number(std::round(returns(rng) * 100) / 100, 'g', 10);
        }
        json += "]}]}]}";
        const QString path = dir.filePath("big.json");
        QFile f(path);
        // A short write counts as a failure as well as a failed open.
        if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size()) {
            error = "cannot write the description";
            return;
        }
        f.close();
        if (!bus.ok()) {
            error = bus.error();
            return;
        }
        if (!standin.start(QStringLiteral(VARSOLO_BINARY_DIR "/varsolo-platform-standin"), bus,
                           path)) {
            error = standin.error();
            return;
        }
        // Connects by address to the private bus. link is declared after connection, so it is
        // destroyed first.
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("bench")));
        link = std::make_unique<TDBusPlatformLink>(*connection);
    }
};

void BM_ObtainPositions(benchmark::State& state) {
    // A static, so the bus, the serving process and the description are set up once, outside every
    // timed loop.
    static Platform platform;
    if (!platform.error.isEmpty()) {
        state.SkipWithError(platform.error.toLocal8Bit().constData());
        return;
    }
    MyDoubleList positions;
    double days = 0;
    for (auto _ : state) {
        if (!platform.link->getChartSystemPositions("ES", "[0] Big", positions, days)) {
            state.SkipWithError("the read failed");
            return;
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["positions"] = double(positions.size());
    state.SetItemsProcessed(state.iterations() * std::int64_t(positions.size()));
}
// Real time is used because much of the work happens in the serving process across the bus, and
// this thread's CPU time would miss it.
BENCHMARK(BM_ObtainPositions)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The application must exist before the static Platform is built inside the benchmark, because
    // Qt's bus connection needs it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
