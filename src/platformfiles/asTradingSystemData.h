#pragma once
// The state and results of one trading system as a system performance file stores them.
// Owns every list and record below. readFromLoader throws (std::range_error for a negative
// "MarginCount", "MultipleCount" or "IndicatorParamsCount"; std::length_error for a list
// count the file cannot back with keys; std::overflow_error from an "@" number beyond the
// double range; whatever the loader throws); the model is then incomplete and fit only to be
// destroyed.
#include <string>
#include <vector>

#include "asCashTransactionList.h"
#include "asClosedPositionTable.h"
#include "asEquity.h"
#include "asEquityList.h"
#include "asOrderList.h"
#include "asPositionList.h"
#include "asSystemStats.h"
#include "asSystemStats2.h"
#include "asTradeAnalysis.h"
#include "asTradeList.h"

class TasFastFileLoader;

class TasTradingSystemData {
  public:
    std::string systemName;
    std::string host;
    double initialCapital = 50000;
    double priceMultiple = 1;
    int orderSize = 1;
    int scaleOrderSize = 1;
    double minTickSize = 0.01;
    std::string decimalFraction = "2";
    int fillType = 1;
    int fillSlippage = 1;
    bool closePositionEOD = false;
    bool restoreConditionOnUpdateByTick = true;
    bool useSymbolList = false;
    bool tradeAnalysisEnabled = false;
    int tradeAnalysisBars = 50;
    int marginType = 0;
    double marginValue = 100;
    double interestRate = 5;
    bool singleEntryPerDirection = false;
    bool enableEquityDetails = false;
    int equityDetails = 3;
    bool monitor = false;
    bool orderPlacementEnable = false;
    int orderPlacementFillReporting = 0;
    bool orderPlacementUsingTradeSim = false;
    bool orderPlacementBlockOrderInRecalc = false;
    bool orderPlacementSyncPrimaryLink = false;
    bool orderPlacementSyncDataSeries = false;
    bool orderPlacementUseDefaultAccount = false;
    std::string orderPlacementUserSpecifiedAccount;
    bool orderPlacementTrackPrimaryPos = true;
    bool orderPlacementTrackDataSeriesPos = true;
    bool overrideMargin = false;
    std::vector<int> marginTypes;
    std::vector<double> marginValues;
    bool overrideMultiple = false;
    std::vector<double> multiples;
    std::vector<double> minTickSizes;
    std::vector<int> orderSizes;
    std::vector<int> scaleOrderSizes;
    std::vector<std::string> decimalFractions;
    bool useTimeRange = false;
    double timeRangeStart = 0;
    double timeRangeEnd = 0;
    int commType = 0;
    double commBaseAmount = 0;
    double commPerUnit = 0;
    bool indicatorParamsRecorded = false;
    std::vector<std::string> indicatorParams;
    std::vector<std::string> indicatorParamsLabels;
    double prevTimeStamp = 0;
    double timeStamp = 0;

    TasEquity currentEquity;
    TasOrderList orderList;
    TasTradeList tradeList;
    TasEquityList equityList;
    TasClosedPositionTable closedPositions;
    TasTradeAnalysis tradeAnalysis;
    TasPositionList currentPositions;
    TasPositionList previousPositions;
    TasCashTransactionList cashTransactions;
    TasSystemStats stats;
    TasSystemStats2 stats2;

    // Empties the model, then reads every key of the file in the format's order.
    void readFromLoader(const TasFastFileLoader& loader);
    // The span in days from the earliest entry to the latest exit of all closed positions
    // (0 with none; not clamped), into stats2.daysSpanned.
    void computeDaysSpanned();
    double daysSpanned() const { return stats2.daysSpanned; }

  private:
    void clear();
    void readSettings(const TasRecordReader& r);
};
