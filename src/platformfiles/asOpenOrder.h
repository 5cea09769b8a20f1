#pragma once
// An open or pending order: the id of an order of the order list.
#include "asRecordReader.h"

class TasOpenOrder {
  public:
    int id = -1;

    void readFromLoader(const TasRecordReader& r) { id = r.integer("OpenOrder_Id", -1); }
};
