/*
 * Rebuilds the trade list from "TradeList_Item_<i>_" records and raises the stored next id above
 * the greatest trade id read.
 */
#include "asTradeList.h"

#include <cstdint>

void TasTradeList::clear() {
    trades.clear();
    nextId = 0;
}

void TasTradeList::readFromLoader(const TasRecordReader& r) {
    clear();
    nextId = r.integer("TradeList_NextId", 0);
    const int n = r.count("TradeList_Count", sizeof(TasTrade));
    if (n > 0) trades.reserve(n);
    int greatestId = 0;
    for (int i = 0; i < n; ++i) {
        TasTrade& trade = trades.emplace_back();
        trade.readFromLoader(r.item("TradeList_Item_", i));
        if (i == 0 || trade.id > greatestId) greatestId = trade.id;
    }
    // A stored next id already above every trade id is kept; a greatest id of INT32_MAX is kept as
    // is instead of overflowing.
    if (!trades.empty() && greatestId >= nextId)
        nextId = greatestId == INT32_MAX ? greatestId : greatestId + 1;
}
