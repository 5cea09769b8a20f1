#include "ui/window/ControlTooltips.h"

#include <QWidget>

#include "settings/ControlNames.h"

namespace {
constexpr TControlTooltip kTooltips[] = {
    // The run buttons
    {Ctl::Button_Start,
     "Runs the simulation on the current settings and draws it on the charts (F5)."},
    {Ctl::Button_Clear, "Removes every run from the charts and the Summary page."},
    {Ctl::Button_Cancel, "Stops the run or sweep under way; nothing of it is shown (Escape)."},
    {Ctl::Button_Print, "Prints the chart in front on one page (Ctrl+P)."},
    {Ctl::Button_Copy2Clipboard,
     "Copies the chart in front to the clipboard as a picture (Ctrl+C)."},
    // "Data Source"
    {Ctl::RB_CorvantisChartSystem,
     "Takes the positions of a system running on a chart of the Corvantis platform."},
    {Ctl::Edit_Chart, "The platform chart the positions come from."},
    {Ctl::Edit_System, "The system on that chart whose closed positions are used."},
    {Ctl::Button_CorvantisChartSystem,
     "Chooses the chart and system from those the running platform offers."},
    {Ctl::RB_Position_SysPerformanceFile,
     "Takes the positions from a system performance file exported by the platform."},
    {Ctl::Edit_SysPerformance,
     "The system performance file the positions are read from at every run."},
    {Ctl::Button_BrowsePerformance, "Chooses the system performance file."},
    {Ctl::RB_Position_File,
     "Takes the positions from a text file with one position return per line."},
    {Ctl::Edit_PosFile, "The positions text file, read afresh at every run."},
    {Ctl::Button_BrowseFile, "Chooses the positions text file."},
    {Ctl::RB_Position_StaticModel,
     "Uses a made-up list of 100 positions built from the four values below."},
    {Ctl::Edit_Winners, "How many of the 100 positions win, a whole number from 0 to 100."},
    {Ctl::Edit_WinningAmount, "What each winning position makes, a number above 0."},
    {Ctl::Edit_Losers, "How many of the 100 positions lose, a whole number from 0 to 100."},
    {Ctl::Edit_LosingAmount, "What each losing position loses, typed without a minus sign."},
    // "Pre-Processing"
    {Ctl::CB_CutBestWinners, "Leaves out the best winning positions before the trials start."},
    {Ctl::Edit_CutWinnerPct, "The share of all positions, in percent, cut from the best winners."},
    {Ctl::CB_CutWorstLosers, "Leaves out the worst losing positions before the trials start."},
    {Ctl::Edit_CutLoserPct, "The share of all positions, in percent, cut from the worst losers."},
    {Ctl::CB_TransactionCost, "Takes a transaction cost off every position's return."},
    {Ctl::Edit_UnitTransactionCost,
     "The cost per unit traded taken off every position, in dollars."},
    {Ctl::CB_PriceMultiple, "Multiplies every position's return by a unit value."},
    {Ctl::Edit_UnitValue, "The dollar value of one unit of the positions' returns."},
    // "Settings"
    {Ctl::Edit_Trades, "How many positions each trial takes, a whole number of at least 1."},
    {Ctl::Button_EstimatePositionsPerTrial,
     "Estimates the positions per trial from a period in years, months or days."},
    {Ctl::Edit_Trials, "How many trials the run makes; more trials give smoother curves."},
    {Ctl::Edit_StartingCapital, "The equity each trial starts with, above 0."},
    {Ctl::Edit_MinimumCapital, "A trial stops when its equity falls to this value or below."},
    // "Options"
    {Ctl::CB_EquityCurves_Enable,
     "Draws every trial's equity on the Equity Curves chart, which makes a run slower."},
    {Ctl::CB_EquityBands_Enable,
     "Also computes the percentile bands of the equity for the Equity Bands chart."},
    {Ctl::Edit_Threads,
     "How many threads run the trials: 0 uses every core, 1 runs them one after another; the "
     "results are the same."},
    {Ctl::Combo_Resampling, "How each trial draws its positions from the list."},
    {Ctl::Edit_BlockLength,
     "The mean length of the blocks of consecutive positions drawn together."},
    {Ctl::CB_UseRandomSeed,
     "Makes every run with the same seed and settings draw the same positions."},
    {Ctl::Edit_SeedValue, "The seed of the fixed random sequence, a whole number."},
    // "Position Sizing"
    {Ctl::RB_Sizing_Fixed,
     "Trades the same number of contracts on every position, whatever the equity."},
    {Ctl::Edit_Sizing_Fixed, "The number of contracts every position is traded with."},
    {Ctl::RB_Sizing_FixAmount,
     "Trades one contract for every Inc Margin of equity, cut back below Dec Margin."},
    {Ctl::Edit_Sizing_FixAmount, "The equity each further contract needs."},
    {Ctl::Edit_Sizing_FixAmountLowerBound,
     "The equity per contract held below which the size is cut."},
    {Ctl::Edit_Sizing_FixAmount_MaxSize, "The most contracts this model ever trades."},
    {Ctl::RB_Sizing_FixAmountTrail,
     "Fixed Amount that also cuts the size after a single large loss."},
    {Ctl::Edit_Sizing_FixAmountTrail_Inc, "The equity each further contract needs."},
    {Ctl::Edit_Sizing_FixAmountTrail_Dec,
     "The equity per contract held below which the size is cut."},
    {Ctl::Edit_Sizing_FixAmountTrail_Trail,
     "A loss per contract above this on one position sets the size afresh."},
    {Ctl::Edit_Sizing_FixAmountTrail_Size, "The most contracts this model ever trades."},
    {Ctl::RB_Sizing_Conservative,
     "Adds contracts only when the equity also covers a growing drawdown allowance."},
    {Ctl::Edit_Sizing_Margin, "The margin each contract needs."},
    {Ctl::Edit_Sizing_DD, "The drawdown allowance added for each further contract."},
    {Ctl::Edit_Sizing_ConvSize, "The most contracts this model ever trades."},
    {Ctl::RB_Sizing_PercentRisk,
     "Sizes every position so that its worst loss risks a set share of the equity."},
    {Ctl::Edit_Sizing_PercentRisk_Margin, "The margin each contract needs."},
    {Ctl::Edit_Sizing_PercentRisk_WorstLoss, "The worst loss one contract can take on a position."},
    {Ctl::Edit_Sizing_PercentRisk_RiskPct,
     "The share of the equity, in percent, a position may risk."},
    {Ctl::Edit_Sizing_PercentRisk_MaxSize, "The most contracts this model ever trades."},
};
}  // namespace

std::span<const TControlTooltip> TControlTooltips::table() { return kTooltips; }

QString TControlTooltips::text(const QString& name) {
    for (const TControlTooltip& t : kTooltips) {
        if (name == t.name) return QString::fromUtf8(t.text);
    }
    return {};
}

int TControlTooltips::apply(QWidget* root) {
    int set = 0;
    for (const TControlTooltip& t : kTooltips) {
        // A dialog of the window may use the same name for its own control.
        const QList<QWidget*> found = root->findChildren<QWidget*>(t.name);
        for (QWidget* w : found) w->setToolTip(QString::fromUtf8(t.text));
        if (!found.isEmpty()) ++set;
    }
    return set;
}
