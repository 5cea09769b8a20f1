/*
 * Places a batch's trial results and per-step equity paths into the output columns, the band rows
 * and the flat curve buffer. A group's paths go into the bands directly or into per-worker
 * scratch, where step k of lane i sits at k x group + i, and storePaths() then copies them out.
 * storePath() does the same for one trial from a serial loop.
 */
#include "TrialBatch.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "EquityBandBuilder.h"

TTrialBatch::TTrialBatch(const TTrialSetup& s, std::size_t n, const TTrialOutputs& o)
    : setup(s),
      trials(n),
      out(o),
      positions(static_cast<std::size_t>(s.positionsPerTrial)),
      pathLength(positions + 1),
      bandTrials(o.bands ? o.bands->trials() : 0),
      curves(o.curvePoints != nullptr),
      group(TLaneTrials::groupSize()),
      fullTrial(TRandomGenerator::skip(positions)) {
    assert(group <= kMaxGroup);
}

void TTrialBatch::store(std::size_t trial, const TrialResult& r) const {
    out.columns[0][trial] = r.terminalEquity;
    out.columns[1][trial] = r.maxDrawdown;
    out.columns[2][trial] = r.maxDrawdownPct;
    out.columns[3][trial] = r.longestWinRun;
    out.columns[4][trial] = r.longestLossRun;
    out.columns[5][trial] = r.worstEquity;
}

TLanePaths TTrialBatch::pathsFor(std::size_t first, double* scratch) const {
    if (straightToBands(first)) return {out.bands->at(0) + first, bandTrials};
    if (wantsPaths(first)) return {scratch, group};
    return {};
}

void TTrialBatch::storePaths(std::size_t first, std::size_t count, const TrialResult* results,
                             const TLanePaths& written, const std::size_t* curveAt) const {
    if (!written.values || straightToBands(first)) return;
    const double* const paths = written.values;
    if (first < bandTrials) {
        // Only lanes inside the band range are copied; e.g. bandTrials 100, first 96 and count 8
        // copy 4 rows per step.
        const std::size_t rows = std::min(count, bandTrials - first);
        for (std::size_t k = 0; k < pathLength; ++k)
            std::memcpy(out.bands->at(k) + first, paths + k * group, rows * sizeof(double));
    }
    if (curves) {
        double* const points = out.curvePoints->data();
        for (std::size_t i = 0; i < count; ++i) {
            double* to = points + curveAt[i];
            // Each curve takes only the taken + 1 points its lane reached, read down that lane's
            // column of the scratch.
            const std::size_t length = static_cast<std::size_t>(results[i].positionsTaken) + 1;
            for (std::size_t k = 0; k < length; ++k) to[k] = paths[k * group + i];
        }
    }
}

void TTrialBatch::storePath(std::size_t trial, std::size_t curveAt, const double* path,
                            int taken) const {
    const std::size_t written = static_cast<std::size_t>(taken) + 1;
    if (trial < bandTrials) {
        for (std::size_t k = 0; k < pathLength; ++k)
            out.bands->at(k)[trial] = path[std::min(k, written - 1)];
    }
    if (curves) std::copy(path, path + written, out.curvePoints->data() + curveAt);
}

void TTrialBatch::touchBands(int workers) const {
    if (bandTrials == 0) return;
    // One write per 4096-byte page is enough to have it zeroed; e.g. 10000 values on 4 workers
    // give shares of 2500, each touched every 512 values.
    constexpr std::size_t kPage = 4096 / sizeof(double);
    double* const data = out.bands->at(0);
    const std::size_t count = bandTrials * pathLength;
    const std::size_t share = (count + std::size_t(workers) - 1) / std::size_t(workers);
    onThreads(workers, [&](int t) {
        const std::size_t begin = std::size_t(t) * share;
        const std::size_t end = std::min(count, begin + share);
        for (std::size_t i = begin; i < end; i += kPage) data[i] = 0;
    });
}
