#pragma once
// One order of the order list. Enumerations are indices into TasNameTables.
#include <string>

#include "asRecordReader.h"

class TasOrder {
  public:
    int id = 0;
    double time = 0;
    int type = 0;
    int kind = 1;
    double price = 0;
    int size = 0;
    std::string comment;
    std::string symbol;
    int linkId = 0;
    int status = 2;
    double updateTime = 0;
    double updatePrice = 0;
    int updateSize = 0;
    double offset = 0;
    bool priceReady = true;
    bool sent = true;
    int barsNum = 0;

    // Files written before "Order_Sent" existed did not record the filled size separately.
    void readFromLoader(const TasRecordReader& r);
};
