/*
 * Rebuilds an order list: orders under "OrderList_Item_<i>_", then the open and pending orders
 * through one helper that differs only in its keys. The stored next id is raised past the greatest
 * order id read.
 */
#include "asOrderList.h"

#include <cstdint>

namespace {

void readOpenOrders(const TasRecordReader& r, const char* countKey, const char* itemKey,
                    std::vector<TasOpenOrder>& list) {
    const int n = r.count(countKey, sizeof(TasOpenOrder));
    if (n > 0) list.reserve(n);
    for (int i = 0; i < n; ++i) list.emplace_back().readFromLoader(r.item(itemKey, i));
}

}  // namespace

void TasOrderList::clear() {
    orders.clear();
    openOrders.clear();
    pendingOrders.clear();
    nextId = 0;
}

void TasOrderList::readFromLoader(const TasRecordReader& r) {
    clear();
    nextId = r.integer("OrderList_NextId", 0);
    const int n = r.count("OrderList_Count", sizeof(TasOrder));
    if (n > 0) orders.reserve(n);
    int greatestId = 0;
    for (int i = 0; i < n; ++i) {
        TasOrder& order = orders.emplace_back();
        order.readFromLoader(r.item("OrderList_Item_", i));
        // The first order seeds the maximum even if its id is negative; e.g. a stored nextId of 5
        // with ids 3 and 9 gives 10, and a greatest id of INT32_MAX is kept instead of
        // overflowing.
        if (i == 0 || order.id > greatestId) greatestId = order.id;
    }
    if (!orders.empty() && greatestId >= nextId)
        nextId = greatestId == INT32_MAX ? greatestId : greatestId + 1;
    readOpenOrders(r, "OpenOrderList_Count", "OpenOrderList_Item_", openOrders);
    readOpenOrders(r, "PendingOrderList_Count", "PendingOrderList_Item_", pendingOrders);
}
