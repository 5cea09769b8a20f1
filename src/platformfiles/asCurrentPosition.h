#pragma once
// A position of one symbol, open (in a TasPositionList) or closed (in a
// TasClosedPositionList). Money as doubles, date-times as days since 30 December 1899.
#include <string>

#include "asRecordReader.h"

class TasCurrentPosition {
  public:
    int currentSize = 0;
    double currentCost = 0;
    double currentPL = 0;
    double currentWorstPL = 0;
    bool isLong = false;
    double entryPrice = 0;
    int entrySize = 0;
    int entryBar = 0;
    double entryDateTime = 0;
    int entryTransId = 0;
    int accumEntrySize = 0;
    double avgEntryPrice = 0;
    double lastExitPrice = 0;
    int lastExitSize = 0;
    int lastExitBar = 0;
    double lastExitDateTime = 0;
    int lastExitTransId = 0;
    int accumExitSize = 0;
    double avgExitPrice = 0;
    bool partialExit = false;
    bool priceLevelRecorded = false;
    double bestPriceLevel = 0;
    double worstPriceLevel = 0;
    int bestPriceBar = 0;
    int worstPriceBar = 0;
    int maxSize = 0;
    int numEntries = 0;
    int numExits = 0;
    double posProfit = 0;
    double posComm = 0;
    double posBestProfit = 0;
    double posWorstProfit = 0;
    int timeFrame = 4;
    int timePeriod = 0;
    std::string symbol;
    int trades = 0;
    int positions = 0;
    int currentBarNum = -1;
    bool priceInited = false;
    double initPrice = 0;
    double finalPrice = 0;
    double accumProfit = 0;
    double commissionPaid = 0;
    int longPositions = 0;
    double longProfit = 0;
    int longWinners = 0;
    int shortPositions = 0;
    double shortProfit = 0;
    int shortWinners = 0;
    double closeTime = 0;

    // What the position earned after commission, in money.
    double netProfit() const { return posProfit - posComm; }

    // A missing entry date-time reads as 0, a missing last exit date-time as now.
    void readFromLoader(const TasRecordReader& r);
};
