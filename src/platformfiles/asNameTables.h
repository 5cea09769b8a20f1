/*
 * Lists the display names of the enumerations that a system performance file records, each array
 * in index order, so a name's position is its number. Two constants name positions that other code
 * tests. Every table is a constexpr array of string_view, built at compile time and living for the
 * whole program.
 */
#pragma once
// The names of the enumerations stored in a system performance file, in index order.
#include <array>
#include <string_view>

// Inserting a name anywhere but the end of an array renumbers every name after it, and changing an
// array's length requires changing its declared size.
struct TasNameTables {
    // Positions 0-11 are Buy then Sell with six forms each (Mkt, Stop, Limit, NClose, Close,
    // Exact). Positions 12-27 are Long, Short, LongExit and ShortExit with four forms each.
    // Positions 28-39 are the twelve NOpOffset forms, so 6 is "Sell-Mkt" and 28 is
    // "Buy-NOpOffsetStop".
    static constexpr std::array<std::string_view, 40> orderType{"Buy-Mkt",
                                                                "Buy-Stop",
                                                                "Buy-Limit",
                                                                "Buy-NClose",
                                                                "Buy-Close",
                                                                "Buy-Exact",
                                                                "Sell-Mkt",
                                                                "Sell-Stop",
                                                                "Sell-Limit",
                                                                "Sell-NClose",
                                                                "Sell-Close",
                                                                "Sell-Exact",
                                                                "Long-Mkt",
                                                                "Long-Stop",
                                                                "Long-Limit",
                                                                "Long-NClose",
                                                                "Short-Mkt",
                                                                "Short-Stop",
                                                                "Short-Limit",
                                                                "Short-NClose",
                                                                "LongExit-Mkt",
                                                                "LongExit-Stop",
                                                                "LongExit-Limit",
                                                                "LongExit-NClose",
                                                                "ShortExit-Mkt",
                                                                "ShortExit-Stop",
                                                                "ShortExit-Limit",
                                                                "ShortExit-NClose",
                                                                "Buy-NOpOffsetStop",
                                                                "Buy-NOpOffsetLimit",
                                                                "Sell-NOpOffsetStop",
                                                                "Sell-NOpOffsetLimit",
                                                                "Long-NOpOffsetStop",
                                                                "Long-NOpOffsetLimit",
                                                                "Short-NOpOffsetStop",
                                                                "Short-NOpOffsetLimit",
                                                                "LongExit-NOpOffsetStop",
                                                                "LongExit-NOpOffsetLimit",
                                                                "ShortExit-NOpOffsetStop",
                                                                "ShortExit-NOpOffsetLimit"};
    // TasOrder reads Order_Kind with default 1, which is "FoK".
    static constexpr std::array<std::string_view, 3> orderKind{"Day", "FoK", "GTC"};
    // "Filled" must stay at position 2, the value of kOrderStatusFilled.
    static constexpr std::array<std::string_view, 4> orderStatus{"Open", "Pending", "Filled",
                                                                 "Cancelled"};
    static constexpr std::array<std::string_view, 2> tradeType{"Long", "Short"};
    // "Unknown" takes position 0, so the named states are numbered from 1.
    static constexpr std::array<std::string_view, 11> tradeState{
        "Unknown",   "Init Long",    "Add Long",   "Reduce Long",   "Exit Long",    "Init Short",
        "Add Short", "Reduce Short", "Exit Short", "Short To Long", "Long To Short"};
    // Seven fill rules, numbered 0 for "Worst Case" through 6 for "Illiquid Worst".
    static constexpr std::array<std::string_view, 7> fillType{
        "Worst Case",        "Exact",         "Average", "Limited Worst Case", "Bid Limited Worst",
        "Ask Limited Worst", "Illiquid Worst"};
    static constexpr std::array<std::string_view, 2> fillReporting{"Datafeed", "OrderServer"};
    // "None" is the last entry, at position 2.
    static constexpr std::array<std::string_view, 3> commissionType{"Flat Rate", "Per Unit",
                                                                    "None"};
    static constexpr std::array<std::string_view, 3> marginType{"Cash", "Percent", "Amount"};
    // Matched exactly, letter case and blanks included.
    static constexpr std::array<std::string_view, 9> timeFrame{
        "Tick", "Second", "Min", "Hour", "Daily", "Weekly", "Monthly", "Quarterly", "Yearly"};

    // The position of "Filled" in orderStatus. TasOrder uses it as the default status and as the
    // status that triggers its size repair.
    static constexpr int kOrderStatusFilled = 2;
    // The position of "Daily" in timeFrame.
    static constexpr int kTimeFrameDaily = 4;
};
