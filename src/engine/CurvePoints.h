#pragma once
// The storage of a run's equity curves: every curve's values one after another, dollars,
// 8 bytes each, written once by the trials and read by the charts and the JSON.
#include <vector>

#include "common/HugePageAllocator.h"

using TCurvePoints = std::vector<double, THugePageAllocator<double>>;
