#pragma once
// A deposit or withdrawal: when (days since 30 December 1899) and how much money.
#include "asRecordReader.h"

class TasCashTransaction {
  public:
    double dateTime = 0;
    double amount = 0;

    void readFromLoader(const TasRecordReader& r) {
        dateTime = r.real("DateTime", 0);
        amount = r.real("Amount", 0);
    }
};
