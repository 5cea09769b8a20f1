/*
 * Reads one position record through a TasRecordReader, setting each field from its own key. The
 * full key list is handed to prepare before any single read, and then each field is decoded with
 * its own default. Most numbers default to 0. The last exit date-time falls back to the current
 * moment, and the time frame is matched against a name table.
 */
#include "asCurrentPosition.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "asNameTables.h"

namespace {

// Every field in reading order, so that a record is looked up in one go.
constexpr std::array<std::string_view, 50> kFields{
    "Position_CurrentSize",      "Position_CurrentCost",     "Position_CurrentPL",
    "Position_CurrentWorstPL",   "Position_IsLong",          "Position_EntryPrice",
    "Position_EntrySize",        "Position_EntryBar",        "Position_EntryDateTime",
    "Position_EntryTransId",     "Position_AccumEntrySize",  "Position_AvgEntryPrice",
    "Position_LastExitPrice",    "Position_LastExitSize",    "Position_LastExitBar",
    "Position_LastExitDateTime", "Position_LastExitTransId", "Position_AccumExitSize",
    "Position_AvgExitPrice",     "Position_PartialExit",     "Position_PriceLevelRecorded",
    "Position_BestPriceLevel",   "Position_WorstPriceLevel", "Position_BestPriceBar",
    "Position_WorstPriceBar",    "Position_MaxSize",         "Position_NumEntries",
    "Position_NumExits",         "Position_PosProfit",       "Position_PosComm",
    "Position_PosBestProfit",    "Position_PosWorstProfit",  "Position_TimeFrame",
    "Position_TimePeriod",       "Position_Symbol",          "Position_Trades",
    "Position_Positions",        "Position_CurrentBarNum",   "Position_PriceInited",
    "Position_InitPrice",        "Position_FinalPrice",      "Position_AccumProfit",
    "Position_CommissionPaid",   "Position_LongPositions",   "Position_LongProfit",
    "Position_LongWinners",      "Position_ShortPositions",  "Position_ShortProfit",
    "Position_ShortWinners",     "Position_CloseTime",
};

}  // namespace

void TasCurrentPosition::readFromLoader(const TasRecordReader& r) {
    // kFields holds the keys read below, in the same order, and that includes Position_TimeFrame,
    // which is read as raw text.
    r.prepare(kFields);
    // The integer and real readers fall back to the default given here when the key is absent or
    // unreadable.
    currentSize = r.integer("Position_CurrentSize", 0);
    currentCost = r.real("Position_CurrentCost", 0);
    currentPL = r.real("Position_CurrentPL", 0);
    currentWorstPL = r.real("Position_CurrentWorstPL", 0);
    isLong = r.flag("Position_IsLong");
    entryPrice = r.real("Position_EntryPrice", 0);
    entrySize = r.integer("Position_EntrySize", 0);
    entryBar = r.integer("Position_EntryBar", 0);
    // The entry date-time is read as a plain real, so if it is absent it is 0.
    entryDateTime = r.real("Position_EntryDateTime", 0);
    entryTransId = r.integer("Position_EntryTransId", 0);
    accumEntrySize = r.integer("Position_AccumEntrySize", 0);
    avgEntryPrice = r.real("Position_AvgEntryPrice", 0);
    lastExitPrice = r.real("Position_LastExitPrice", 0);
    lastExitSize = r.integer("Position_LastExitSize", 0);
    lastExitBar = r.integer("Position_LastExitBar", 0);
    // Unlike the entry date-time, this one uses dateTime, which gives the current local date and
    // time when the text does not decode.
    lastExitDateTime = r.dateTime("Position_LastExitDateTime");
    lastExitTransId = r.integer("Position_LastExitTransId", 0);
    accumExitSize = r.integer("Position_AccumExitSize", 0);
    avgExitPrice = r.real("Position_AvgExitPrice", 0);
    partialExit = r.flag("Position_PartialExit");
    priceLevelRecorded = r.flag("Position_PriceLevelRecorded");
    bestPriceLevel = r.real("Position_BestPriceLevel", 0);
    worstPriceLevel = r.real("Position_WorstPriceLevel", 0);
    bestPriceBar = r.integer("Position_BestPriceBar", 0);
    worstPriceBar = r.integer("Position_WorstPriceBar", 0);
    maxSize = r.integer("Position_MaxSize", 0);
    numEntries = r.integer("Position_NumEntries", 0);
    numExits = r.integer("Position_NumExits", 0);
    posProfit = r.real("Position_PosProfit", 0);
    posComm = r.real("Position_PosComm", 0);
    posBestProfit = r.real("Position_PosBestProfit", 0);
    posWorstProfit = r.real("Position_PosWorstProfit", 0);
    {
        const std::string_view frame = r.text("Position_TimeFrame");
        // The match is exact, without the trimming or case folding that decodeEnum does, and the
        // first equal name gives the index.
        const auto& names = TasNameTables::timeFrame;
        const auto at = std::find(names.begin(), names.end(), frame);
        // An absent or unknown name falls back to kTimeFrameDaily.
        timeFrame = at == names.end() ? TasNameTables::kTimeFrameDaily
                                      : static_cast<int>(at - names.begin());
    }
    timePeriod = r.integer("Position_TimePeriod", 0);
    // The symbol is kept as its stored text, with no decoding.
    symbol = r.string("Position_Symbol");
    trades = r.integer("Position_Trades", 0);
    positions = r.integer("Position_Positions", 0);
    // The default of -1 matches the field's initializer, so a missing key leaves the same value as
    // a fresh position.
    currentBarNum = r.integer("Position_CurrentBarNum", -1);
    priceInited = r.flag("Position_PriceInited");
    initPrice = r.real("Position_InitPrice", 0);
    finalPrice = r.real("Position_FinalPrice", 0);
    accumProfit = r.real("Position_AccumProfit", 0);
    commissionPaid = r.real("Position_CommissionPaid", 0);
    longPositions = r.integer("Position_LongPositions", 0);
    longProfit = r.real("Position_LongProfit", 0);
    longWinners = r.integer("Position_LongWinners", 0);
    shortPositions = r.integer("Position_ShortPositions", 0);
    shortProfit = r.real("Position_ShortProfit", 0);
    shortWinners = r.integer("Position_ShortWinners", 0);
    // The close time is also a plain real with default 0, not a dateTime read.
    closeTime = r.real("Position_CloseTime", 0);
}
