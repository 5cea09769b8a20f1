#pragma once
// PreprocessPositions: the "Pre-Processing" steps applied in place to the sorted positions
// list, in order: unit value, transaction cost, cut best winners, cut worst losers. Each runs
// only when its check box is checked. A value that does not convert or is out of range ends
// the work with false and no message; the steps before it stay applied. So does a unit value
// or cost that makes a return overflow. A cut above 100 % empties the list.
#include <cstddef>

#include "common/MyDoubleList.h"

class TSettingsForm;

class TPositionPreprocessor {
  public:
    static bool preprocessPositions(const TSettingsForm& form, MyDoubleList& positions);

    // How many entries a cut of percent of count removes: rounded to the nearest whole
    // number, a half to the even neighbour; never more than count.
    static std::size_t cutCount(std::size_t count, double percent);
};
