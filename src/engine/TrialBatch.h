#pragma once
// The trials of one run as the parallel ways see them: the shape of the run, where every
// result and path goes, and the helpers they share. Writes to distinct trials may come from
// any thread.
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <vector>

#include "LaneTrials.h"
#include "RandomGenerator.h"
#include "TrialOutputs.h"

class TEquityBandBuilder;

class TTrialBatch {
  public:
    // The widest group TLaneTrials runs (two vectors of the widest registers).
    static constexpr std::size_t kMaxGroup = 64;

    // The first trial not yet finished, the generator state it starts from and where its
    // equity curve starts.
    struct Frontier {
        std::size_t trial = 0;
        quint32 state = 0;
        std::size_t curve = 0;
    };

    // How often trials stop before their last position, and the draws they make on average.
    struct Rates {
        double stopRate = 0;
        double meanDraws = 0;
    };

    // setup and out must outlive the batch; trials >= 1.
    TTrialBatch(const TTrialSetup& setup, std::size_t trials, const TTrialOutputs& out);

    bool wantsPaths(std::size_t first) const { return curves || first < bandTrials; }
    bool anyPaths() const { return curves || bandTrials > 0; }
    // The generator's skip over a trial that took `taken` positions.
    TRandomGenerator::Skip skipFor(int taken) const {
        return static_cast<std::size_t>(taken) == positions ? fullTrial
                                                            : TRandomGenerator::skip(taken);
    }

    // Where the group from trial `first` writes its paths: straight into the bands when they
    // hold every lane's row and no curve wants the paths, else into scratch (group x
    // pathLength values); nowhere when no path is wanted.
    TLanePaths pathsFor(std::size_t first, double* scratch) const;
    // The paths a group wrote to scratch, into the bands and the curves (lane i's curve starts
    // at curveAt[i]); nothing for paths written straight into the bands.
    void storePaths(std::size_t first, std::size_t count, const TrialResult* results,
                    const TLanePaths& paths, const std::size_t* curveAt) const;
    // One trial's path, from the serial loop, into the bands (held after a stop) and curves.
    void storePath(std::size_t trial, std::size_t curveAt, const double* path, int taken) const;
    // Fresh memory is zeroed by the system at the first touch, page by page, on the thread
    // that touches it. The bands' block is touched by every group, all of it by the first
    // ones; touched here first, a share per thread, its zeroing runs on every core.
    void touchBands(int workers) const;
    bool straightToBands(std::size_t first) const { return !curves && first + group <= bandTrials; }

    const TTrialSetup& setup;
    std::size_t trials;
    TTrialOutputs out;
    std::size_t positions;   // per trial
    std::size_t pathLength;  // positions + 1
    std::size_t bandTrials;
    bool curves;
    std::size_t group;  // TLaneTrials::groupSize()
    TRandomGenerator::Skip fullTrial;
};
