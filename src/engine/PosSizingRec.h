#pragma once
// The chosen sizing model and the parameters of all five models, as read from the
// "Position Sizing" page. Money in dollars, sizes in contracts. A new record is all zeros.
#include <QtGlobal>

enum SizingModel : qint32 {
    SizingFixed = 0,
    SizingFixedAmount = 1,
    SizingFixedAmountTrail = 2,
    SizingConservative = 3,
    SizingPercentRisk = 4
};

struct PosSizingRec {
    qint32 Model = SizingFixed;
    double FixedContracts = 0;
    double FixedAmountIncMargin = 0;
    double FixedAmountDecMargin = 0;
    qint32 FixedAmountMaxContracts = 0;
    double FixedAmountTrailIncMargin = 0;
    double FixedAmountTrailDecMargin = 0;
    double FixedAmountTrailValue = 0;
    qint32 FixedAmountTrailMaxContracts = 0;
    double ConservativeMargin = 0;
    double ConservativeMaxDD = 0;
    qint32 ConservativeMaxContracts = 0;
    double PercentRiskMargin = 0;
    double PercentRiskWorstLoss = 0;
    double PercentRiskRiskFraction = 0;  // the typed percentage divided by 100
    qint32 PercentRiskMaxContracts = 0;
};
