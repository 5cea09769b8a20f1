/*
 * Checks how TasTradingSystemData reads a performance file. Each test writes keyed text with
 * TPerformanceFileWriter into a plain file in the fixture's directory, opens it with
 * TasFastFileLoader and calls readFromLoader. The read helper then also calls computeDaysSpanned.
 * readExpectingError stops after readFromLoader, so any exception it lets through can only come
 * from the read. The cases cover the defaults of an empty file, per-setting defaults, order and
 * trade lists with their next ids, the counting rules of the position lists, the day span, cash
 * transactions, trade analysis, damaged counts that must throw, and a second read replacing the
 * first model.
 */
#include <stdexcept>
#include <string>

#include "platformfiles/ValueDecoder.h"
#include "platformfiles/asFastFileLoader.h"
#include "platformfiles/asTradingSystemData.h"
#include "support/PerfFileFixture.h"
#include "support/PerformanceFileWriter.h"

namespace {

// Pointer to the static TPerformanceFileWriter::closed, so position rows can be written as plain
// calls; the day-span test shows its last two arguments taken as entry and exit times.
constexpr auto closed = &TPerformanceFileWriter::closed;

// Both helpers write to the same "system.perf", so each read overwrites the file of the previous
// one.
class TradingSystemDataTest : public PerfFileFixture {
  protected:
    // Reads a model from keyed text given one pair per line.
    void read(std::string_view description) {
        TPerformanceFileWriter writer;
        writer.addDescription(description);
        // ASSERT_TRUE inside a void helper returns only from the helper, so the test body still
        // runs on a failed write and its own expectations report the damage.
        ASSERT_TRUE(writer.writePlain(path("system.perf")));
        const TasFastFileLoader loader(path("system.perf"));
        data.readFromLoader(loader);
        // daysSpanned depends on this step; without it the span would not reflect the positions
        // just read.
        data.computeDaysSpanned();
    }
    // Leaves out computeDaysSpanned so that an exception expected by the caller is known to come
    // from readFromLoader alone.
    void readExpectingError(std::string_view description) {
        TPerformanceFileWriter writer;
        writer.addDescription(description);
        ASSERT_TRUE(writer.writePlain(path("system.perf")));
        const TasFastFileLoader loader(path("system.perf"));
        data.readFromLoader(loader);
    }

    // One model object serves every read in a test, which is what lets
    // ReadingAgainReplacesTheModel check that a later read clears the earlier state.
    TasTradingSystemData data;
};

TEST_F(TradingSystemDataTest, EmptyFileGivesTheDefaults) {
    const double before = TValueDecoder::now();
    read("");
    EXPECT_EQ(data.initialCapital, 50000);
    EXPECT_EQ(data.priceMultiple, 1);
    EXPECT_EQ(data.minTickSize, 0.01);
    EXPECT_EQ(data.orderSize, 1);
    EXPECT_EQ(data.scaleOrderSize, 1);
    EXPECT_EQ(data.decimalFraction, "2");
    EXPECT_EQ(data.fillType, 1);
    EXPECT_EQ(data.fillSlippage, 1);
    EXPECT_TRUE(data.restoreConditionOnUpdateByTick);
    EXPECT_FALSE(data.useSymbolList);
    EXPECT_EQ(data.tradeAnalysisBars, 50);
    EXPECT_EQ(data.marginValue, 100);
    EXPECT_EQ(data.interestRate, 5);
    EXPECT_EQ(data.equityDetails, 3);
    EXPECT_TRUE(data.orderPlacementTrackPrimaryPos);
    EXPECT_GE(data.timeStamp, before);  // a missing date-time is the moment of the read
    EXPECT_TRUE(data.orderList.orders.empty());
    EXPECT_TRUE(data.tradeList.trades.empty());
    EXPECT_TRUE(data.equityList.items.empty());
    EXPECT_TRUE(data.currentPositions.items.empty());
    EXPECT_EQ(data.closedPositions.slotCount(), 0);
    // The lookup has 2013 slots even with nothing read, unlike closedPositions, which starts with
    // no slots.
    EXPECT_EQ(data.tradeAnalysis.lookup.slotCount(), 2013);
    // No closed positions gives a span of 0 rather than a span reaching to now.
    EXPECT_EQ(data.daysSpanned(), 0);
}

TEST_F(TradingSystemDataTest, SettingsDecodeWithTheirOwnDefaults) {
    read(
        "SystemName=Breakout 20\nOrder_Size=3\nDecimalFraction=\nFillType= limited worst case\n"
        "OrderPlacementTrackPrimaryPos=\nOrderPlacementTrackDataSeriesPos=0\nUseSymbolList=1\n"
        "MultipleCount=2\nMultipleItem_0=@50\nOrderSizeItem_1=4\nDecimalFractionItem_1=32\n"
        "MarginCount=1\nMarginTypeItem_0=AMOUNT\nIndicatorParamsCount=1\nIndicatorParams_0=14\n");
    EXPECT_EQ(data.systemName, "Breakout 20");
    EXPECT_EQ(data.scaleOrderSize, 3);  // defaults to the order size just read
    // An empty value falls back to "2" just as a missing key does.
    EXPECT_EQ(data.decimalFraction, "2");
    // The value has a leading space and still decodes to 3, so the name is trimmed before it is
    // matched.
    EXPECT_EQ(data.fillType, 3);
    // An empty value keeps the default true, while "0" on the next key gives false.
    EXPECT_TRUE(data.orderPlacementTrackPrimaryPos);
    EXPECT_FALSE(data.orderPlacementTrackDataSeriesPos);
    EXPECT_TRUE(data.useSymbolList);
    // MultipleCount sizes the list: item 0 decodes "@50", and item 1, which has no key, gets 1.
    ASSERT_EQ(data.multiples.size(), 2u);
    EXPECT_EQ(data.multiples[0], 50);
    EXPECT_EQ(data.multiples[1], 1);
    // Every item gets a tick size of 0.01 even though no per-item tick key was written.
    EXPECT_EQ(data.minTickSizes[1], 0.01);
    // Item 0 has no OrderSizeItem key and takes the top-level Order_Size of 3.
    EXPECT_EQ(data.orderSizes[0], 3);
    EXPECT_EQ(data.orderSizes[1], 4);
    EXPECT_EQ(data.scaleOrderSizes[1], 4);  // defaults to the item's own order size
    EXPECT_EQ(data.decimalFractions[0], "2");
    EXPECT_EQ(data.decimalFractions[1], "32");
    ASSERT_EQ(data.marginTypes.size(), 1u);
    // "AMOUNT" is written in upper case and still decodes to 2.
    EXPECT_EQ(data.marginTypes[0], 2);
    EXPECT_EQ(data.marginValues[0], 100);
    ASSERT_EQ(data.indicatorParams.size(), 1u);
    EXPECT_EQ(data.indicatorParams[0], "14");
    // A missing label reads as an empty string, while the parameter count still makes one slot.
    EXPECT_EQ(data.indicatorParamsLabels[0], "");
}

TEST_F(TradingSystemDataTest, OrdersTradesAndNextIds) {
    read(
        "OrderList_NextId=30\nOrderList_Count=3\n"
        "OrderList_Item_0_Order_Id=41\nOrderList_Item_0_Order_Status=filled \n"
        "OrderList_Item_0_Order_Size=5\nOrderList_Item_0_Order_UpdatePrice=@12.5\n"
        "OrderList_Item_1_Order_Id=7\nOrderList_Item_1_Order_Status=Filled\nOrderList_Item_1_Order_"
        "Size=5\n"
        "OrderList_Item_1_Order_UpdatePrice=@12.5\nOrderList_Item_1_Order_Sent=1\nOrderList_Item_1_"
        "Order_UpdateSize=2\n"
        "OrderList_Item_2_Order_Type=sell-stop\nOrderList_Item_2_Order_Kind=gtc\n"
        "OpenOrderList_Count=1\nOpenOrderList_Item_0_OpenOrder_Id=7\n"
        "PendingOrderList_Count=1\nPendingOrderList_Item_0_Something=1\n"
        "TradeList_NextId=100\nTradeList_Count=1\nTradeList_Item_0_Trade_Id=5\n"
        "TradeList_Item_0_Trade_State=Exit Long\n");
    ASSERT_EQ(data.orderList.orders.size(), 3u);
    // NextId is 30 in the file, but the highest order id is 41, so the next id is raised to 41 + 1
    // = 42.
    EXPECT_EQ(data.orderList.nextId, 42);
    const TasOrder& old = data.orderList.orders[0];
    // The status text is "filled " with a trailing space and still decodes to 2.
    EXPECT_EQ(old.status, 2);
    EXPECT_EQ(old.updateSize, 5);  // no "Order_Sent": the filled size is the order size
    EXPECT_EQ(data.orderList.orders[1].updateSize, 2);
    // "sell-stop" decodes to 7 and "gtc" to 2 for the item that has no id, size or price keys.
    EXPECT_EQ(data.orderList.orders[2].type, 7);
    EXPECT_EQ(data.orderList.orders[2].kind, 2);
    EXPECT_EQ(data.orderList.orders[2].updateSize, 0);  // update price 0: rule does not apply
    ASSERT_EQ(data.orderList.openOrders.size(), 1u);
    EXPECT_EQ(data.orderList.openOrders[0].id, 7);
    ASSERT_EQ(data.orderList.pendingOrders.size(), 1u);
    // A pending order without an Id key gets -1.
    EXPECT_EQ(data.orderList.pendingOrders[0].id, -1);
    EXPECT_EQ(data.tradeList.nextId, 100);  // greater than every trade id: kept
    EXPECT_EQ(data.tradeList.trades[0].state, 4);
    // A trade without an order id key gets -1, and "Exit Long" decodes to state 4.
    EXPECT_EQ(data.tradeList.trades[0].orderId, -1);
}

TEST_F(TradingSystemDataTest, PositionListsFollowTheCountRules) {
    read(
        "CurrenPositionCount=2\nCurrentPositionCount=5\n"
        "CurrentPositionItem_0_Position_Symbol=ES\nCurrentPositionItem_0_Position_TimeFrame="
        "weekly\n"
        "CurrentPositionItem_1_Position_Symbol=NQ\nCurrentPositionItem_1_Position_TimeFrame="
        "Weekly\n"
        "CurrentPositionItem_2_Position_Symbol=YM\n"
        "ClosedPositionsTableCount=1\nClosedPositionsTableItem_0_ClosedPositionsListCount=several\n"
        "ClosedPositionsTableItem_0_ClosedPositionsListItem_0_Position_PosProfit=@5\n"
        "PreviousPositionCount=-3\n");
    // CurrenPositionCount=2 takes precedence over CurrentPositionCount=5, so item 2 (YM) is never
    // read.
    ASSERT_EQ(data.currentPositions.items.size(), 2u);       // the misspelled key wins
    EXPECT_EQ(data.currentPositions.items[0].timeFrame, 4);  // exact match only
    EXPECT_EQ(data.currentPositions.items[1].timeFrame, 5);
    // A position with no bar number key gets -1.
    EXPECT_EQ(data.currentPositions.items[0].currentBarNum, -1);
    EXPECT_EQ(data.closedPositions.slotCount(), 2);  // grown to the current positions
    // Slot 0 declares its list count as the word "several" and reads no positions despite its item
    // key; slot 1 exists only through the growth and is empty.
    EXPECT_EQ(data.closedPositions.getList(0)->count(), 0);
    EXPECT_EQ(data.closedPositions.getList(1)->count(), 0);
    // Asking past the last slot yields nullptr rather than throwing.
    EXPECT_EQ(data.closedPositions.getList(2), nullptr);
    // A negative PreviousPositionCount reads nothing and does not throw, unlike the negative
    // settings counts in DamagedCountsAndNumbersFailTheRead.
    EXPECT_TRUE(data.previousPositions.items.empty());

    // The second read in the same test replaces the model, so the slot count comes from this text
    // alone.
    read(
        "ClosedPositionsTableCount=three\nCurrentPositionCount=3\n"
        "CurrentPositionItem_0_Position_Symbol=A\nCurrentPositionItem_1_Position_Symbol=B\n"
        "CurrentPositionItem_2_Position_Symbol=C\n");
    EXPECT_EQ(data.closedPositions.slotCount(), 3);  // a word counts as 1, then grown to 3
}

TEST_F(TradingSystemDataTest, DaysSpannedCoversEntriesAndExitsOfAllSlots) {
    TPerformanceFileWriter writer;
    // Three slots, the middle one empty; entries 20 and 10.5, exits 22.25 and 11, so the empty
    // slot must be skipped without ending the scan.
    writer.addClosedPositionTable({{closed(10, 0, 20, 22.25)}, {}, {closed(-5, 0, 10.5, 11)}});
    ASSERT_TRUE(writer.writePlain(path("span.perf")));
    const TasFastFileLoader loader(path("span.perf"));
    data.readFromLoader(loader);
    data.computeDaysSpanned();
    // Latest exit 22.25 minus earliest entry 10.5 gives 11.75.
    EXPECT_DOUBLE_EQ(data.daysSpanned(), 11.75);
    EXPECT_DOUBLE_EQ(data.stats2.earliestEntry, 10.5);
    EXPECT_DOUBLE_EQ(data.stats2.latestExit, 22.25);

    // A missing exit reaches to now, a missing entry back to 30 December 1899.
    const double before = TValueDecoder::now();
    // The only position has a profit and no times, so its entry counts as day 0 and its exit as
    // now, making the span roughly the current date value.
    read(
        "ClosedPositionsTableCount=1\nClosedPositionsTableItem_0_ClosedPositionsListCount=1\n"
        "ClosedPositionsTableItem_0_ClosedPositionsListItem_0_Position_PosProfit=@1\n");
    EXPECT_GE(data.daysSpanned(), before);
    EXPECT_LE(data.daysSpanned(), TValueDecoder::now());
}

TEST_F(TradingSystemDataTest, CashTransactionsWithoutDateAreDropped) {
    read(
        "CashTransactionList_Count=3\n"
        "CashTransactionList_Item_0_DateTime=@45000\nCashTransactionList_Item_0_Amount=@1000\n"
        "CashTransactionList_Item_1_DateTime=0\nCashTransactionList_Item_1_Amount=@5\n"
        "CashTransactionList_Item_2_Amount=@-250\n");
    // Item 1 has DateTime "0" and item 2 has none; both are dropped, so only the 1000 of item 0
    // remains.
    ASSERT_EQ(data.cashTransactions.items.size(), 1u);
    EXPECT_EQ(data.cashTransactions.items[0].amount, 1000);
}

TEST_F(TradingSystemDataTest, TradeAnalysisSeriesAndLookup) {
    read(
        "TradeAnalysisCount=1\nTradeAnalysisItem_0_TASeriesName=Longs\nTradeAnalysisItem_0_"
        "TASeriesCount=2\n"
        "TradeAnalysisItem_0_TASeriesItem_1_TARecCount=9\nTradeAnalysisItem_0_TASeriesItem_0_"
        "TARecMaxClose=@3.5\n"
        "TradeAnalysisLookup_FastLookupCount=1\nTradeAnalysisLookup_0_Key="
        "Longs\nTradeAnalysisLookup_0_Index=0\n");
    ASSERT_EQ(data.tradeAnalysis.series.size(), 1u);
    EXPECT_EQ(data.tradeAnalysis.series[0].name, "Longs");
    // TASeriesCount=2 makes two records even though the keys of record 1 come before those of
    // record 0 in the file.
    ASSERT_EQ(data.tradeAnalysis.series[0].records.size(), 2u);
    EXPECT_EQ(data.tradeAnalysis.series[0].records[0].maxClose, 3.5);
    EXPECT_EQ(data.tradeAnalysis.series[0].records[1].count, 9);
    // Starting at -1 shows whether find actually wrote the index.
    int index = -1;
    // The key was stored as "Longs" and is found as "LONGS", so the lookup ignores case.
    EXPECT_TRUE(data.tradeAnalysis.lookup.find("LONGS", index));
    EXPECT_EQ(index, 0);
}

TEST_F(TradingSystemDataTest, DamagedCountsAndNumbersFailTheRead) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Negative counts of settings lists throw range_error. A list count larger than the number of
    // keys in the file throws length_error, and for closed positions the limit applies to the sum
    // over all slots (3 × 6 = 18 against 6 keys). An "@" number beyond the double range throws
    // overflow_error.
    const Case cases[] = {
        {"MarginCount=-1\n", "range"},
        {"MultipleCount=-2\n", "range"},
        {"IndicatorParamsCount=-1\n", "range"},
        {"OrderList_Count=2000000000\n", "length"},
        {"EquityList_Count=3\nEquityList_Item_0_Equity_Cash=1\n", "length"},
        // Every slot claims as many positions as the file has keys: together far more.
        {"ClosedPositionsTableCount=3\nClosedPositionsTableItem_0_ClosedPositionsListCount=6\n"
         "ClosedPositionsTableItem_1_ClosedPositionsListCount=6\nClosedPositionsTableItem_2_"
         "ClosedPositionsListCount=6\n"
         "X=1\nY=1\n",
         "length"},
        {"TradeAnalysisLookup_FastLookupCount=99\n", "length"},
        {"InitialCapital=@1e400\n", "overflow"},
    };
    for (const Case& c : cases) {
        // Names the failing text in the output, since all the cases share one loop.
        SCOPED_TRACE(c.text);
        // Copied into a std::string so that == compares the text and not two pointers.
        const std::string kind = c.error;
        if (kind == "range")
            EXPECT_THROW(readExpectingError(c.text), std::range_error);
        else if (kind == "length")
            EXPECT_THROW(readExpectingError(c.text), std::length_error);
        else
            EXPECT_THROW(readExpectingError(c.text), std::overflow_error);
    }
    // Negative counts of the lists read no items.
    read("OrderList_Count=-5\nTradeList_Count=-1\nClosedPositionsTableCount=-2\n");
    // Negative counts of the order, trade and closed-position lists read nothing without throwing,
    // unlike the settings counts above.
    EXPECT_TRUE(data.orderList.orders.empty());
    EXPECT_EQ(data.closedPositions.slotCount(), 0);
}

TEST_F(TradingSystemDataTest, ReadingAgainReplacesTheModel) {
    read("OrderList_Count=1\nOrderList_Item_0_Order_Id=3\nSystemName=First\n");
    read("SystemName=Second\n");
    EXPECT_EQ(data.systemName, "Second");
    EXPECT_TRUE(data.orderList.orders.empty());
    // The next id goes back to 0 rather than keeping the 4 that the earlier id 3 would have
    // produced.
    EXPECT_EQ(data.orderList.nextId, 0);
}

}  // namespace
