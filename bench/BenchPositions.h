#pragma once
// The prepared positions the engine benchmarks run on: 1,000 whole-dollar results from -500 to
// 700 drawn with a fixed seed, sorted, with their drawn order kept as the original order.
#include <algorithm>

#include "engine/PreparedPositions.h"
#include "engine/RandomGenerator.h"

inline TPreparedPositions benchPreparedPositions() {
    TPreparedPositions prepared;
    prepared.positions.resize(1000);
    TRandomGenerator rng(2024);
    for (double& p : prepared.positions) p = static_cast<double>(rng.randomIndex(1201)) - 500;
    prepared.hasOriginalOrder = true;
    prepared.originalOrder = prepared.positions;
    std::sort(prepared.positions.begin(), prepared.positions.end());
    return prepared;
}
