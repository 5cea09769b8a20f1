#include "FormDefaults.h"

#include "ControlNames.h"
namespace {
using K = ControlKind;
constexpr TControlDefault kControls[] = {
    // "Data Source"
    {Ctl::RB_CorvantisChartSystem, K::RadioButton, "Corvantis Chart / System", false, true},
    {Ctl::Edit_Chart, K::Edit, "", false, true},
    {Ctl::Edit_System, K::Edit, "", false, true},
    {Ctl::Button_CorvantisChartSystem, K::Button, "...", false, true},
    {Ctl::RB_Position_SysPerformanceFile, K::RadioButton, "Corvantis System Performance File",
     false, true},
    {Ctl::Edit_SysPerformance, K::Edit, "", false, true},
    {Ctl::Button_BrowsePerformance, K::Button, "...", false, true},
    {Ctl::RB_Position_File, K::RadioButton, "Text File", false, true},
    {Ctl::Edit_PosFile, K::Edit, "", false, true},
    {Ctl::Button_BrowseFile, K::Button, "...", false, true},
    {Ctl::RB_Position_StaticModel, K::RadioButton, "Static Model", true, true},
    {Ctl::Label_Winners, K::Label, "% Winners", false, true},
    {Ctl::Edit_Winners, K::Edit, "50", false, true},
    {Ctl::Label_Losers, K::Label, "% Losers", false, true},
    {Ctl::Edit_Losers, K::Edit, "50", false, true},
    {Ctl::Label_WinningAmount, K::Label, "Amount", false, true},
    {Ctl::Edit_WinningAmount, K::Edit, "100", false, true},
    {Ctl::Label_LosingAmount, K::Label, "Amount", false, true},
    {Ctl::Edit_LosingAmount, K::Edit, "100", false, true},
    // "Pre-Processing"
    {Ctl::CB_CutBestWinners, K::CheckBox, "Cut Best Winning Positions", false, true},
    {Ctl::Edit_CutWinnerPct, K::Edit, "1", false, false},
    {Ctl::Label14, K::Label, "% of all positions", false, true},
    {Ctl::CB_CutWorstLosers, K::CheckBox, "Cut Worst Losing Positions", false, true},
    {Ctl::Edit_CutLoserPct, K::Edit, "1", false, false},
    {Ctl::Label15, K::Label, "% of all positions", false, true},
    {Ctl::CB_TransactionCost, K::CheckBox, "Unit Transaction Cost $", false, true},
    {Ctl::Edit_UnitTransactionCost, K::Edit, "5", false, false},
    {Ctl::CB_PriceMultiple, K::CheckBox, "Unit Value $", false, true},
    {Ctl::Edit_UnitValue, K::Edit, "1", false, false},
    // "Settings"
    {Ctl::L_Trades, K::Label, "Positions Per Trial", false, true},
    {Ctl::Edit_Trades, K::Edit, "1000", false, true},
    {Ctl::Button_EstimatePositionsPerTrial, K::Button, "...", false, true},
    {Ctl::L_Trials, K::Label, "Trials", false, true},
    {Ctl::Edit_Trials, K::Edit, "1000", false, true},
    {Ctl::L_StartingCapital, K::Label, "Starting Capital $", false, true},
    {Ctl::Edit_StartingCapital, K::Edit, "10000", false, true},
    {Ctl::L_MinimumCapital, K::Label, "Minimum Capital $", false, true},
    {Ctl::Edit_MinimumCapital, K::Edit, "5000", false, true},
    // "Options"
    {Ctl::CB_EquityCurves_Enable, K::CheckBox, "Enable Equity Curves Plotting", false, true},
    {Ctl::Label1, K::Label, "Warning: Time Consuming Operation", false, true},
    {Ctl::CB_EquityBands_Enable, K::CheckBox, "Compute Equity Bands", true, true},
    {Ctl::Label_Resampling, K::Label, "Resampling", false, true},
    {Ctl::Combo_Resampling, K::Choice, "Replacement", false, true, "Replacement|Shuffle|Blocks"},
    {Ctl::Label_BlockLength, K::Label, "Mean Block Length", false, true},
    {Ctl::Edit_BlockLength, K::Edit, "", false, true},
    {Ctl::Label_Threads, K::Label, "Threads (0: every core)", false, true},
    {Ctl::Edit_Threads, K::Edit, "0", false, true},
    {Ctl::CB_UseRandomSeed, K::CheckBox, "Fixed Random Sequence", false, true},
    {Ctl::Label_SeedValue, K::Label, "Seed Value", false, false},
    {Ctl::Edit_SeedValue, K::Edit, "1", false, false},
    // "Position Sizing"
    {Ctl::RB_Sizing_Fixed, K::RadioButton, "Fixed", true, true},
    {Ctl::Label_FixedSize_Contracts, K::Label, "Contracts", false, true},
    {Ctl::Edit_Sizing_Fixed, K::Edit, "1", false, true},
    {Ctl::RB_Sizing_FixAmount, K::RadioButton, "Fixed Amount", false, true},
    {Ctl::L_Entry, K::Label, "Inc Margin $", false, true},
    {Ctl::Edit_Sizing_FixAmount, K::Edit, "10000", false, true},
    {Ctl::L_Exit, K::Label, "Dec Margin $", false, true},
    {Ctl::Edit_Sizing_FixAmountLowerBound, K::Edit, "5000", false, true},
    {Ctl::Label_FixedAmount_Maxcontracts, K::Label, "Max Contracts", false, true},
    {Ctl::Edit_Sizing_FixAmount_MaxSize, K::Edit, "100", false, true},
    {Ctl::RB_Sizing_FixAmountTrail, K::RadioButton, "Fixed Amt w/ Trail", false, true},
    {Ctl::Label_FixAmountTrail_IncMargin, K::Label, "Inc Margin $", false, true},
    {Ctl::Edit_Sizing_FixAmountTrail_Inc, K::Edit, "10000", false, true},
    {Ctl::Label_FixAmountTrail_DecMargin, K::Label, "Dec Margin $", false, true},
    {Ctl::Edit_Sizing_FixAmountTrail_Dec, K::Edit, "5000", false, true},
    {Ctl::Label_FixAmountTrail_Trail, K::Label, "Trailing $", false, true},
    {Ctl::Edit_Sizing_FixAmountTrail_Trail, K::Edit, "1000", false, true},
    {Ctl::Label_FixAmountTrail_MaxSize, K::Label, "Max Contracts", false, true},
    {Ctl::Edit_Sizing_FixAmountTrail_Size, K::Edit, "100", false, true},
    {Ctl::RB_Sizing_Conservative, K::RadioButton, "Conservative Fixed", false, true},
    {Ctl::Label_ConservativeFixed_Margin, K::Label, "Margin $", false, true},
    {Ctl::Edit_Sizing_Margin, K::Edit, "5000", false, true},
    {Ctl::Label_ConservativeFixed_MaxDD, K::Label, "Max DD $", false, true},
    {Ctl::Edit_Sizing_DD, K::Edit, "1000", false, true},
    {Ctl::Label_ConservativeFixed_MaxSize, K::Label, "Max Contracts", false, true},
    {Ctl::Edit_Sizing_ConvSize, K::Edit, "100", false, true},
    {Ctl::RB_Sizing_PercentRisk, K::RadioButton, "Percent Risk", false, true},
    {Ctl::Label_PercentRisk_Margin, K::Label, "Margin $", false, true},
    {Ctl::Edit_Sizing_PercentRisk_Margin, K::Edit, "5000", false, true},
    {Ctl::Label_PercentRisk_WorstLoss, K::Label, "Worst Loss $", false, true},
    {Ctl::Edit_Sizing_PercentRisk_WorstLoss, K::Edit, "1000", false, true},
    {Ctl::Label_PercentRisk_RiskPct, K::Label, "Risk %", false, true},
    {Ctl::Edit_Sizing_PercentRisk_RiskPct, K::Edit, "10", false, true},
    {Ctl::Label_PercentRisk_MaxSize, K::Label, "Max Contracts", false, true},
    {Ctl::Edit_Sizing_PercentRisk_MaxSize, K::Edit, "100", false, true},
};
}  // namespace

std::span<const TControlDefault> TFormDefaults::controls() { return kControls; }

const TControlDefault* TFormDefaults::find(const QString& name) {
    for (const TControlDefault& c : kControls) {
        if (name == QLatin1String(c.name)) return &c;
    }
    return nullptr;
}

QStringList TFormDefaults::choices(const TControlDefault& control) {
    if (control.choices == nullptr) return {};
    return QString::fromLatin1(control.choices).split(QLatin1Char('|'));
}
