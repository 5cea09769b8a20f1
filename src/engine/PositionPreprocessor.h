#pragma once
// PreprocessPositions: the pre-processing steps applied in place to the sorted positions
// list, in order: unit value, transaction cost, cut best winners, cut worst losers, each only
// when switched on. A value out of range (or NaN) ends the work with false; the steps before
// it stay applied. So does a unit value or cost that makes a return overflow. A cut above
// 100 % empties the list.
#include <cstddef>

#include "RunRequest.h"
#include "common/MyDoubleList.h"

class TPositionPreprocessor {
  public:
    static bool preprocessPositions(const TPreprocessing& steps, MyDoubleList& positions);

    // How many entries a cut of percent of count removes: rounded to the nearest whole
    // number, a half to the even neighbour; never more than count.
    static std::size_t cutCount(std::size_t count, double percent);
};
