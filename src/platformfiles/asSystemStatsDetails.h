#pragma once
// Performance figures of one group of positions (all, long, short or equity). This program
// computes none of them; the record only completes the model.
class TasSystemStatsDetails {
  public:
    int positions = 0;
    int winners = 0;
    int losers = 0;
    double netProfit = 0;
    double grossProfit = 0;
    double grossLoss = 0;
    double maxDrawdown = 0;
};
