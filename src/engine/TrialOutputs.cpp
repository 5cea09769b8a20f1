/*
 * Supports the single-thread trial loop: beginInOrder is called once, then for each trial from 0,
 * rowInOrder picks where its path goes and storeInOrder copies that path into the curves and
 * writes its results.
 */
#include "TrialOutputs.h"

#include "EquityBandBuilder.h"

std::vector<double> TTrialOutputs::beginInOrder(std::size_t trials, std::size_t pathLength) const {
    if (!curvePoints) return {};
    curveStart->push_back(0);
    const std::size_t bandTrials = bands ? bands->trials() : 0;
    // Scratch is sized only when curves are kept and some trials lie past the band rows; 1000
    // trials with 200 band rows get pathLength doubles.
    return std::vector<double>(bandTrials < trials ? pathLength : 0);
}

double* TTrialOutputs::rowInOrder(std::size_t trial, std::vector<double>& scratch) const {
    if (bands && trial < bands->trials()) return bands->row(trial);
    return curvePoints ? scratch.data() : nullptr;
}

void TTrialOutputs::storeInOrder(std::size_t trial, const TrialResult& r, const double* row) const {
    const std::size_t written = static_cast<std::size_t>(r.positionsTaken) + 1;
    if (curvePoints) {
        curvePoints->insert(curvePoints->end(), row, row + written);
        curveStart->push_back(curvePoints->size());
    }
    if (bands && trial < bands->trials()) bands->finishRow(trial, written);
    store(trial, r);
}
