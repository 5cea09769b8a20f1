#pragma once
// Trials side by side in SIMD lanes, each from its own generator state, with the very
// arithmetic of TTrialRunner::runTrial in the same order, so that every result and equity value
// is bit for bit the one the serial loop gives from that state. The widest instruction set the
// processor has is chosen at run time (AVX-512, AVX2, SSE4, or plain code). A run allocates
// nothing.
#include <QtGlobal>
#include <atomic>
#include <cstddef>
#include <vector>

#include "TrialResult.h"
#include "TrialSetup.h"

// Where a group's equity paths go: the equity after k positions of the group's trial i at
// values[k * stride + i], for k = 0 .. positionsPerTrial, held after a stop. Each row gets
// groupSize() values, lanes beyond the group's trials included; stride >= groupSize().
struct TLanePaths {
    double* values = nullptr;
    std::size_t stride = 0;
};

class TLaneTrials {
  public:
    enum class InstructionSet { Avx512, Avx2, Sse4, Baseline };

    // Trials one group runs side by side on this processor: a multiple of the vector width.
    static std::size_t groupSize();

    // The sets built in that this processor runs, widest first; the one in use, the widest
    // unless use() chose another. use() is for tests and benchmarks, between runs only: false
    // (nothing changed) for a set not among available().
    static std::vector<InstructionSet> available();
    static InstructionSet inUse();
    static bool use(InstructionSet set);

    // Runs count (1 .. groupSize()) trials, trial i from generator state starts[i], into
    // results[i], and their paths when paths.values is given. With cancel, the run gives up
    // (returns false, results and paths partly written) once *cancel no longer holds expected;
    // it looks every few dozen positions.
    static bool runGroup(const TTrialSetup& setup, const quint32* starts, std::size_t count,
                         TrialResult* results, const TLanePaths& paths = {},
                         const std::atomic<quint64>* cancel = nullptr, quint64 expected = 0);
};
