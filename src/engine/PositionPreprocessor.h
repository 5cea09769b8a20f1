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

    // The entries preprocessPositions keeps of source (the list before sorting), in source's
    // order, with the same values. Of equal values, the cuts take the entries latest in
    // source's order last from the losing end and first from the winning end. Only for steps
    // that preprocessPositions accepted.
    static MyDoubleList keptInOriginalOrder(const TPreprocessing& steps,
                                            const MyDoubleList& source);

    // How many entries a cut of percent of count removes: rounded to the nearest whole
    // number, a half to the even neighbour; never more than count.
    static std::size_t cutCount(std::size_t count, double percent);
};
