#pragma once
// One fill of the trade list. Enumerations are indices into TasNameTables.
#include <string>

#include "asRecordReader.h"

class TasTrade {
  public:
    int id = -1;
    int orderId = -1;
    int barId = -1;
    int type = 0;
    double time = 0;
    double price = 0;
    int size = 0;
    double comm = 0;
    std::string comment;
    std::string symbol;
    int linkId = 0;
    int state = 0;
    int posSize = 0;
    double profitTaken = 0;

    void readFromLoader(const TasRecordReader& r);
};
