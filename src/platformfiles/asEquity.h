/*
 * Holds one equity snapshot, read key by key with every number defaulting to 0, and derives total,
 * long and short equity from cash plus open profit or loss.
 */
#pragma once
// One point of the equity history (or the current equity): money values as doubles.
#include "asRecordReader.h"

class TasEquity {
  public:
    // Days since 30 December 1899, as in the other records.
    double time = 0;
    double cash = 0, cashLong = 0, cashShort = 0;
    double maxMargin = 0, maxMarginLong = 0, maxMarginShort = 0;
    double currentClose = 0;
    int currentSizeLong = 0;
    double currentCostLong = 0, currentPLLong = 0, currentWorstPLLong = 0;
    int currentSizeShort = 0;
    double currentCostShort = 0, currentPLShort = 0, currentWorstPLShort = 0;
    double currentMarginLong = 0, currentMarginShort = 0;

    // Open profit or loss of both sides added to cash: a cash of 1000, a long PL of 50 and a short
    // PL of -20 give 1030.
    double totalEquity() const { return cash + currentPLLong + currentPLShort; }
    // Long cash plus long open profit or loss; shortEquity does the same for the short side.
    double longEquity() const { return cashLong + currentPLLong; }
    double shortEquity() const { return cashShort + currentPLShort; }

    // Every field is overwritten, so a reused object keeps nothing from before.
    void readFromLoader(const TasRecordReader& r) {
        time = r.real("Equity_Time", 0);
        cash = r.real("Equity_Cash", 0);
        cashLong = r.real("Equity_CashLong", 0);
        cashShort = r.real("Equity_CashShort", 0);
        maxMargin = r.real("Equity_MaxMargin", 0);
        maxMarginLong = r.real("Equity_MaxMarginLong", 0);
        maxMarginShort = r.real("Equity_MaxMarginShort", 0);
        currentClose = r.real("Equity_CurrentClose", 0);
        currentSizeLong = r.integer("Equity_CurrentSizeLong", 0);
        currentCostLong = r.real("Equity_CurrentCostLong", 0);
        currentPLLong = r.real("Equity_CurrentPLLong", 0);
        currentWorstPLLong = r.real("Equity_CurrentWorstPLLong", 0);
        currentSizeShort = r.integer("Equity_CurrentSizeShort", 0);
        currentCostShort = r.real("Equity_CurrentCostShort", 0);
        currentPLShort = r.real("Equity_CurrentPLShort", 0);
        currentWorstPLShort = r.real("Equity_CurrentWorstPLShort", 0);
        currentMarginLong = r.real("Equity_CurrentMarginLong", 0);
        currentMarginShort = r.real("Equity_CurrentMarginShort", 0);
    }
};
