/*
 * Fills an order from the keys of one record, passing each reader call a default. The only derived
 * step repairs the update size of filled orders that were written without an Order_Sent key.
 */
#include "asOrder.h"

#include "asNameTables.h"

void TasOrder::readFromLoader(const TasRecordReader& r) {
    id = r.integer("Order_Id", 0);
    time = r.dateTime("Order_Time");
    type = r.enumeration("Order_Type", TasNameTables::orderType, 0);
    kind = r.enumeration("Order_Kind", TasNameTables::orderKind, 1);
    price = r.real("Order_Price", 0);
    size = r.integer("Order_Size", 0);
    comment = r.string("Order_Comment");
    symbol = r.string("Order_Symbol");
    linkId = r.integer("Order_LinkId", 0);
    status = r.enumeration("Order_Status", TasNameTables::orderStatus,
                           TasNameTables::kOrderStatusFilled);
    updateTime = r.dateTime("Order_UpdateTime");
    updatePrice = r.real("Order_UpdatePrice", 0);
    updateSize = r.integer("Order_UpdateSize", 0);
    offset = r.real("Order_Offset", 0);
    priceReady = r.flagOr("Order_Price_Ready", true);
    // Read before flagOr, whose default of true cannot show whether the key was there at all.
    const bool sentRecorded = !r.text("Order_Sent").empty();
    sent = r.flagOr("Order_Sent", true);
    barsNum = r.integer("Order_BarsNum", 0);
    // With no Order_Sent key, Order_UpdatePrice 12.5, status Filled and Order_Size 100, updateSize
    // becomes 100 whatever Order_UpdateSize held.
    if (!sentRecorded && updatePrice != 0 && status == TasNameTables::kOrderStatusFilled)
        updateSize = size;
}
