#pragma once
// The fills of a system and the next trade id.
#include <vector>

#include "asTrade.h"

class TasTradeList {
  public:
    std::vector<TasTrade> trades;
    int nextId = 0;

    void clear();
    // Replaces the content; the next id ends above every trade id read.
    void readFromLoader(const TasRecordReader& r);
};
