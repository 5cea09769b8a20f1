/*
 * Loads a whole trading system from a loader: the flat settings first, then the current equity and
 * each list in a fixed order, all charging one shared item budget. Settings arrays are stored as
 * indexed keys with a count, while list records are read through item readers. computeDaysSpanned
 * works only on what the closed position table already holds.
 */
#include "asTradingSystemData.h"

#include <stdexcept>

#include "asFastFileLoader.h"
#include "asItemBudget.h"
#include "asNameTables.h"

namespace {

// The override arrays have no item records: a negative count is a damaged file.
int arrayCount(const TasRecordReader& r, const char* countKey) {
    // A negative count is refused before the budget is charged; each element is charged as a
    // double plus a string, whatever the array holds.
    const int n = r.integer(countKey, 0);
    if (n < 0) throw std::range_error(std::string(countKey) + " is negative");
    r.claim(n, countKey, sizeof(double) + sizeof(std::string));
    return n;
}

}  // namespace

// Assigning a default-constructed model resets every field and empties every list.
void TasTradingSystemData::clear() { *this = TasTradingSystemData(); }

void TasTradingSystemData::readFromLoader(const TasFastFileLoader& loader) {
    clear();
    // One budget for the whole file, sized from the loader's key count and text size, so list
    // counts claimed anywhere are weighed together.
    TasItemBudget budget(loader.keyCount(), loader.textSize());
    const TasRecordReader r(loader, budget);
    readSettings(r);
    // Equity fields sit under the "CurrentEquity_" prefix; the lists use the empty-prefix reader
    // r.
    currentEquity.readFromLoader(TasRecordReader(loader, budget, "CurrentEquity_"));
    orderList.readFromLoader(r);
    tradeList.readFromLoader(r);
    equityList.readFromLoader(r);
    closedPositions.readFromLoader(r);
    tradeAnalysis.readFromLoader(r);
    // The count may be stored under either key; "CurrenPositionCount" wins whenever it has any
    // text, even text that is not an integer, in which case the count reads as 0.
    if (!r.text("CurrenPositionCount").empty())
        currentPositions.readFromLoader(r, "CurrenPositionCount", "CurrentPositionItem_");
    else
        currentPositions.readFromLoader(r, "CurrentPositionCount", "CurrentPositionItem_");
    previousPositions.readFromLoader(r, "PreviousPositionCount", "PreviousPositionItem_");
    // Must follow the reading of the current positions, whose number it passes to grow.
    closedPositions.grow(static_cast<int>(currentPositions.items.size()));
    cashTransactions.readFromLoader(r);
}

void TasTradingSystemData::readSettings(const TasRecordReader& r) {
    systemName = r.string("SystemName");
    host = r.string("Host");
    initialCapital = r.real("InitialCapital", 50000);
    priceMultiple = r.real("PriceMultiple", 1);
    orderSize = r.integer("Order_Size", 1);
    // Falls back to the orderSize just read, so this line must stay after it.
    scaleOrderSize = r.integer("ScaleOrderSize", orderSize);
    minTickSize = r.real("MinTickSize", 0.01);
    decimalFraction = r.stringOr("DecimalFraction", "2");
    fillType = r.enumeration("FillType", TasNameTables::fillType, 1);
    fillSlippage = r.integer("FillSlippage", 1);
    closePositionEOD = r.flag("ClosePositionEOD");
    restoreConditionOnUpdateByTick = r.flagOr("RestoreConditionOnUpdateByTick", true);
    useSymbolList = r.flagOr("UseSymbolList", false);
    tradeAnalysisEnabled = r.flagOr("TradeAnalysis", false);
    tradeAnalysisBars = r.integer("TradeAnalysisBars", 50);
    marginType = r.enumeration("MarginType", TasNameTables::marginType, 0);
    marginValue = r.real("MarginValue", 100);
    interestRate = r.real("InterestRate", 5);
    singleEntryPerDirection = r.flag("SingleEntryPerDirection");
    enableEquityDetails = r.flag("EnableEquityDetails");
    equityDetails = r.integer("EquityDetails", 3);
    monitor = r.flag("Monitor");
    orderPlacementEnable = r.flag("OrderPlacementEnable");
    orderPlacementFillReporting =
        r.enumeration("OrderPlacementFillReporting", TasNameTables::fillReporting, 0);
    orderPlacementUsingTradeSim = r.flag("OrderPlacementUsingTradeSim");
    orderPlacementBlockOrderInRecalc = r.flag("OrderPlacementBlockOrderInRecalc");
    orderPlacementSyncPrimaryLink = r.flag("OrderPlacementSyncPrimaryLink");
    orderPlacementSyncDataSeries = r.flag("OrderPlacement_SyncDataSeries");
    orderPlacementUseDefaultAccount = r.flag("OrderPlacementUseDefaultAccount");
    orderPlacementUserSpecifiedAccount = r.string("OrderPlacementUserSpecifiedAccount");
    orderPlacementTrackPrimaryPos = r.notZero("OrderPlacementTrackPrimaryPos");
    orderPlacementTrackDataSeriesPos = r.notZero("OrderPlacementTrackDataSeriesPos");

    overrideMargin = r.flag("OverrideMargin");
    // Index i pairs MarginTypeItem_i with MarginValueItem_i; both vectors end with exactly margins
    // entries.
    const int margins = arrayCount(r, "MarginCount");
    marginTypes.reserve(margins);
    marginValues.reserve(margins);
    for (int i = 0; i < margins; ++i) {
        marginTypes.push_back(
            r.enumeration(r.indexedName("MarginTypeItem_", i), TasNameTables::marginType, 0));
        marginValues.push_back(r.real(r.indexedName("MarginValueItem_", i), 100));
    }

    overrideMultiple = r.flag("OverrideMultiple");
    const int multipleCount = arrayCount(r, "MultipleCount");
    multiples.reserve(multipleCount);
    minTickSizes.reserve(multipleCount);
    orderSizes.reserve(multipleCount);
    scaleOrderSizes.reserve(multipleCount);
    decimalFractions.reserve(multipleCount);
    for (int i = 0; i < multipleCount; ++i) {
        multiples.push_back(r.real(r.indexedName("MultipleItem_", i), 1));
        minTickSizes.push_back(r.real(r.indexedName("MinTickSizeItem_", i), 0.01));
        // An item's order size defaults to the global one and its scale order size to the item's,
        // e.g. no keys for item 0 and an Order_Size of 3 give 3 and 3.
        const int itemOrderSize = r.integer(r.indexedName("OrderSizeItem_", i), orderSize);
        orderSizes.push_back(itemOrderSize);
        scaleOrderSizes.push_back(
            r.integer(r.indexedName("ScaleOrderSizeItem_", i), itemOrderSize));
        decimalFractions.push_back(r.stringOr(r.indexedName("DecimalFractionItem_", i), "2"));
    }

    useTimeRange = r.flag("UseTimeRange");
    timeRangeStart = r.dateTime("TimeRangeStart");
    timeRangeEnd = r.dateTime("TimeRangeEnd");
    commType = r.enumeration("CommType", TasNameTables::commissionType, 0);
    commBaseAmount = r.real("CommBaseAmount", 0);
    commPerUnit = r.real("CommPerUnit", 0);
    indicatorParamsRecorded = r.flag("IndicatorParamsRecorded");
    const int params = arrayCount(r, "IndicatorParamsCount");
    indicatorParams.reserve(params);
    indicatorParamsLabels.reserve(params);
    for (int i = 0; i < params; ++i) {
        indicatorParams.push_back(r.string(r.indexedName("IndicatorParams_", i)));
        indicatorParamsLabels.push_back(r.string(r.indexedName("IndicatorParamsLabel_", i)));
    }
    prevTimeStamp = r.dateTime("PrevTimeStamp");
    timeStamp = r.dateTime("TimeStamp");
}

void TasTradingSystemData::computeDaysSpanned() {
    // Reset first so a second call with no positions gives 0 instead of the last span.
    stats2.earliestEntry = -1;
    stats2.latestExit = -1;
    stats2.daysSpanned = 0;
    for (int slot = 0; slot < closedPositions.slotCount(); ++slot) {
        for (const TasCurrentPosition& p : closedPositions.getList(slot)->items) {
            // -1 means unset, so the first position always sets both ends; e.g. entries 10 and 12
            // with exits 15 and 20 give 10, 20 and a span of 10, and no positions give -1 - (-1) =
            // 0.
            if (stats2.earliestEntry < 0 || stats2.earliestEntry > p.entryDateTime)
                stats2.earliestEntry = p.entryDateTime;
            if (stats2.latestExit < 0 || stats2.latestExit < p.lastExitDateTime)
                stats2.latestExit = p.lastExitDateTime;
        }
    }
    stats2.daysSpanned = stats2.latestExit - stats2.earliestEntry;
}
