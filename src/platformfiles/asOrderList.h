#pragma once
// The orders of a system, with its open and pending orders (ids of orders) and the next id.
#include <vector>

#include "asOpenOrder.h"
#include "asOrder.h"

class TasOrderList {
  public:
    std::vector<TasOrder> orders;
    std::vector<TasOpenOrder> openOrders;
    std::vector<TasOpenOrder> pendingOrders;
    int nextId = 0;

    void clear();
    // Replaces the content; the next id ends above every order id read.
    void readFromLoader(const TasRecordReader& r);
};
