#pragma once
// Summary statistics of a system. Not computed by this program; kept so that the model is
// complete.
class TasSystemStats {
  public:
    double netProfit = 0;
    double profitFactor = 0;
    int totalPositions = 0;

    void clear() { *this = TasSystemStats(); }
};
