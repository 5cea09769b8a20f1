/*
 * Decodes one trade record field by field under keys beginning "Trade_"; the ids default to -1
 * when absent, and type and state become indices into the name tables, defaulting to 0.
 */
#include "asTrade.h"

#include "asNameTables.h"

void TasTrade::readFromLoader(const TasRecordReader& r) {
    id = r.integer("Trade_Id", -1);
    orderId = r.integer("Trade_OrderId", -1);
    barId = r.integer("Trade_BarId", -1);
    type = r.enumeration("Trade_Type", TasNameTables::tradeType, 0);
    time = r.dateTime("Trade_Time");
    price = r.real("Trade_Price", 0);
    size = r.integer("Trade_Size", 0);
    comm = r.real("Trade_Comm", 0);
    comment = r.string("Trade_Comment");
    symbol = r.string("Trade_Symbol");
    linkId = r.integer("Trade_LinkId", 0);
    state = r.enumeration("Trade_State", TasNameTables::tradeState, 0);
    posSize = r.integer("Trade_PosSize", 0);
    profitTaken = r.real("Trade_ProfitTaken", 0);
}
