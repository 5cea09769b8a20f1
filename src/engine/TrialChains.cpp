/*
 * Runs a round of up to kRoundTrials trials in parallel without knowing where each starts. Walkers
 * run chains of trials from evenly spaced draw offsets of one generator stream, recording each
 * trial's offset, state and result. A chain becomes right once one of its trials starts at the
 * same offset as a trial of the exact chain, since from there both draw the same numbers. round()
 * stitches the records into consecutive trials from the frontier and advances it.
 */
#include "TrialChains.h"

#include <algorithm>

#include "TrialRunner.h"
#include "common/FanOut.h"

namespace {
// The fewest trials a walker is given.
constexpr std::size_t kWalkerTrials = 16;
}  // namespace

std::size_t TTrialChains::round(const TTrialBatch& batch, TTrialBatch::Frontier& f, int workers,
                                const TTrialBatch::Rates& rates,
                                std::vector<quint32>* startStates) {
    const std::size_t remaining = std::min(batch.trials - f.trial, kRoundTrials);
    // One walker per 16 trials, at least one and at most workers.
    const std::size_t walkers =
        std::clamp<std::size_t>(remaining / kWalkerTrials, 1, static_cast<std::size_t>(workers));
    const double meanDraws = std::max(rates.meanDraws, 1.0);
    const double trialsToMeet = meanDraws / std::max(rates.stopRate, 1e-9);
    // Each walker runs this many draws past the next one's start so that their chains can meet;
    // e.g. meanDraws 50 and stopRate 0.1 give trialsToMeet 500 and an overlap of (64 + 2000) x 50
    // = 103200 draws. The floors keep zero rates from dividing by zero, and the cap bounds the
    // product.
    const quint64 overlap =
        static_cast<quint64>(std::min((64 + 4 * trialsToMeet) * meanDraws, 1e15));
    const double span = double(remaining) * meanDraws;
    std::vector<quint64> begin(walkers + 1);
    for (std::size_t w = 0; w <= walkers; ++w)
        begin[w] = static_cast<quint64>(span * double(w) / double(walkers));

    std::vector<std::vector<Record>> records(walkers);
    const auto walkOnThread = [&](int t) {
        for (std::size_t w = static_cast<std::size_t>(t); w < walkers;
             w += static_cast<std::size_t>(workers))
            walk(batch, f.state, begin[w], begin[w + 1] + overlap, remaining, records[w]);
    };
    TFanOut::run(static_cast<int>(std::min<std::size_t>(walkers, std::size_t(workers))),
                 walkOnThread);

    // The frontier's own walker is exact; from the draw where it meets the next walker's
    // chain, the next one is too.
    std::size_t w = 0;
    std::size_t at = 0;
    std::size_t other = 0;
    std::size_t taken = 0;
    // Ends when the round is full or when the current walker's records run out before meeting the
    // next; the caller then gets fewer than remaining and goes on from f.
    while (taken < remaining && at < records[w].size()) {
        const Record& r = records[w][at];
        if (w + 1 < walkers) {
            const std::vector<Record>& next = records[w + 1];
            while (other < next.size() && next[other].offset < r.offset) ++other;
            // The next walker's records from this offset on equal this chain's, so the stitching
            // moves to them; other restarts at 0 for the walker after that.
            if (other < next.size() && next[other].offset == r.offset) {
                ++w;
                at = other;
                other = 0;
                continue;
            }
        }
        const std::size_t trial = f.trial + taken;
        batch.out.store(trial, r.result);
        if (startStates) (*startStates)[trial] = r.state;
        f.curve += static_cast<std::size_t>(r.result.positionsTaken) + 1;
        if (batch.curves) (*batch.out.curveStart)[trial + 1] = f.curve;
        // The state after this trial, found from its own start state and count.
        f.state = batch.skipFor(r.result.positionsTaken).apply(r.state);
        ++taken;
        ++at;
    }
    f.trial += taken;
    return taken;
}

void TTrialChains::walk(const TTrialBatch& batch, quint32 frontierState, quint64 from,
                        quint64 until, std::size_t most, std::vector<Record>& out) {
    // Offsets count draws, one per position taken, from the frontier's state.
    TRandomGenerator rng(TRandomGenerator::skip(frontierState, from));
    quint64 offset = from;
    while (offset < until && out.size() < most) {
        Record r{offset, rng.state(), {}};
        r.result = TTrialRunner::runTrial(batch.setup, rng);
        offset += static_cast<quint64>(r.result.positionsTaken);
        out.push_back(r);
    }
}
