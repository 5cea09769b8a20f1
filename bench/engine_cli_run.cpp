// The whole `varsolo-cli run` of the trend-follower sample at 20,000 trials x 2,000 positions,
// process start to exit, with --threads 1 (the serial loop) and with every core, one after the
// other in every iteration so that a busy machine slows both alike. Counters: the median
// seconds of each and the median of the iterations' ratios. Goals on a 2-core AVX-512
// machine: 2.5 x for "Fixed", 5 x for "Percent Risk" (the sample's own model).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

// Seconds the command took, or a negative number when it did not end with status 0.
double runCli(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_CliRun(benchmark::State& state) {
    // The sample names its positions file relative to the source folder.
    if (chdir(VARSOLO_SOURCE_DIR) != 0) {
        state.SkipWithError("cannot enter the source folder");
        return;
    }
    std::vector<std::string> args = {VARSOLO_BINARY_DIR "/varsolo-cli",
                                     "run",
                                     "samples/trend-follower.ini",
                                     "--set",
                                     "Trials=20000",
                                     "--set",
                                     "Trades=2000"};
    if (state.range(0) == 0) args.insert(args.end(), {"--set", "Sizing_FixedSize=T"});
    if (state.range(1) == 0) args.insert(args.end(), {"--set", "Options_EquityBands_Enabled=F"});
    std::vector<std::string> serial = args;
    serial.insert(serial.end(), {"--threads", "1"});
    std::vector<double> one, all;
    for (auto _ : state) {
        one.push_back(runCli(serial));
        all.push_back(runCli(args));
        if (one.back() < 0 || all.back() < 0) {
            state.SkipWithError("varsolo-cli run failed");
            return;
        }
    }
    // Medians: a run slowed by another process on the machine does not move them.
    std::vector<double> ratio;
    for (std::size_t i = 0; i < one.size(); ++i) ratio.push_back(one[i] / all[i]);
    state.counters["serial_s"] = median(one);
    state.counters["all_cores_s"] = median(all);
    state.counters["speedup_x"] = median(ratio);
    state.SetLabel(std::string(state.range(0) == 0 ? "Fixed" : "Percent Risk") +
                   (state.range(1) == 0 ? ", no equity bands" : ""));
}
// The sample as it is (equity bands on), and without the bands, whose 320 MB of paths the
// system must hand out zeroed whatever the engine does.
BENCHMARK(BM_CliRun)
    ->ArgNames({"model", "bands"})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({0, 0})
    ->Args({4, 0})
    ->Iterations(9)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
