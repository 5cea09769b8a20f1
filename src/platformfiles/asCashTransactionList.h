#pragma once
// Deposits and withdrawals of a system; a transaction without a date-time is not kept.
#include <vector>

#include "asCashTransaction.h"

class TasCashTransactionList {
  public:
    std::vector<TasCashTransaction> items;

    void clear() { items.clear(); }
    void readFromLoader(const TasRecordReader& r) {
        clear();
        const int n = r.count("CashTransactionList_Count", sizeof(TasCashTransaction));
        for (int i = 0; i < n; ++i) {
            TasCashTransaction transaction;
            transaction.readFromLoader(r.item("CashTransactionList_Item_", i));
            if (transaction.dateTime != 0) items.push_back(transaction);
        }
    }
};
