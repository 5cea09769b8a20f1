#pragma once
// The six results of one trial, in dollars except the percentage and the two run lengths
// (counts), plus how many positions the trial took before it ended or stopped.
struct TrialResult {
    double terminalEquity = 0;
    double maxDrawdown = 0;
    double maxDrawdownPct = 0;
    double longestWinRun = 0;
    double longestLossRun = 0;
    double worstEquity = 0;
    int positionsTaken = 0;
};
