#include "FormDefaults.h"

namespace {
using K = ControlKind;
constexpr TControlDefault kControls[] = {
    // "Data Source"
    {"RB_CorvantisChartSystem", K::RadioButton, "Corvantis Chart / System", false, true},
    {"Edit_Chart", K::Edit, "", false, true},
    {"Edit_System", K::Edit, "", false, true},
    {"Button_CorvantisChartSystem", K::Button, "...", false, true},
    {"RB_Position_SysPerformanceFile", K::RadioButton, "Corvantis System Performance File", false,
     true},
    {"Edit_SysPerformance", K::Edit, "", false, true},
    {"Button_BrowsePerformance", K::Button, "...", false, true},
    {"RB_Position_File", K::RadioButton, "Text File", false, true},
    {"Edit_PosFile", K::Edit, "", false, true},
    {"Button_BrowseFile", K::Button, "...", false, true},
    {"RB_Position_StaticModel", K::RadioButton, "Static Model", true, true},
    {"Label_Winners", K::Label, "% Winners", false, true},
    {"Edit_Winners", K::Edit, "50", false, true},
    {"Label_Losers", K::Label, "% Losers", false, true},
    {"Edit_Losers", K::Edit, "50", false, true},
    {"Label_WinningAmount", K::Label, "Amount", false, true},
    {"Edit_WinningAmount", K::Edit, "100", false, true},
    {"Label_LosingAmount", K::Label, "Amount", false, true},
    {"Edit_LosingAmount", K::Edit, "100", false, true},
    // "Pre-Processing"
    {"CB_CutBestWinners", K::CheckBox, "Cut Best Winning Positions", false, true},
    {"Edit_CutWinnerPct", K::Edit, "1", false, false},
    {"Label14", K::Label, "% of all positions", false, true},
    {"CB_CutWorstLosers", K::CheckBox, "Cut Worst Losing Positions", false, true},
    {"Edit_CutLoserPct", K::Edit, "1", false, false},
    {"Label15", K::Label, "% of all positions", false, true},
    {"CB_TransactionCost", K::CheckBox, "Unit Transaction Cost $", false, true},
    {"Edit_UnitTransactionCost", K::Edit, "5", false, false},
    {"CB_PriceMultiple", K::CheckBox, "Unit Value $", false, true},
    {"Edit_UnitValue", K::Edit, "1", false, false},
    // "Settings"
    {"L_Trades", K::Label, "Positions Per Trial", false, true},
    {"Edit_Trades", K::Edit, "1000", false, true},
    {"Button_EstimatePositionsPerTrial", K::Button, "...", false, true},
    {"L_Trials", K::Label, "Trials", false, true},
    {"Edit_Trials", K::Edit, "1000", false, true},
    {"L_StartingCapital", K::Label, "Starting Capital $", false, true},
    {"Edit_StartingCapital", K::Edit, "10000", false, true},
    {"L_MinimumCapital", K::Label, "Minimum Capital $", false, true},
    {"Edit_MinimumCapital", K::Edit, "5000", false, true},
    // "Options"
    {"CB_EquityCurves_Enable", K::CheckBox, "Enable Equity Curves Plotting", false, true},
    {"Label1", K::Label, "Warning: Time Consuming Operation", false, true},
    {"CB_UseRandomSeed", K::CheckBox, "Fixed Random Sequence", false, true},
    {"Label_SeedValue", K::Label, "Seed Value", false, false},
    {"Edit_SeedValue", K::Edit, "1", false, false},
    // "Position Sizing"
    {"RB_Sizing_Fixed", K::RadioButton, "Fixed", true, true},
    {"Label_FixedSize_Contracts", K::Label, "Contracts", false, true},
    {"Edit_Sizing_Fixed", K::Edit, "1", false, true},
    {"RB_Sizing_FixAmount", K::RadioButton, "Fixed Amount", false, true},
    {"L_Entry", K::Label, "Inc Margin $", false, true},
    {"Edit_Sizing_FixAmount", K::Edit, "10000", false, true},
    {"L_Exit", K::Label, "Dec Margin $", false, true},
    {"Edit_Sizing_FixAmountLowerBound", K::Edit, "5000", false, true},
    {"Label_FixedAmount_Maxcontracts", K::Label, "Max Contracts", false, true},
    {"Edit_Sizing_FixAmount_MaxSize", K::Edit, "100", false, true},
    {"RB_Sizing_FixAmountTrail", K::RadioButton, "Fixed Amt w/ Trail", false, true},
    {"Label_FixAmountTrail_IncMargin", K::Label, "Inc Margin $", false, true},
    {"Edit_Sizing_FixAmountTrail_Inc", K::Edit, "10000", false, true},
    {"Label_FixAmountTrail_DecMargin", K::Label, "Dec Margin $", false, true},
    {"Edit_Sizing_FixAmountTrail_Dec", K::Edit, "5000", false, true},
    {"Label_FixAmountTrail_Trail", K::Label, "Trailing $", false, true},
    {"Edit_Sizing_FixAmountTrail_Trail", K::Edit, "1000", false, true},
    {"Label_FixAmountTrail_MaxSize", K::Label, "Max Contracts", false, true},
    {"Edit_Sizing_FixAmountTrail_Size", K::Edit, "100", false, true},
    {"RB_Sizing_Conservative", K::RadioButton, "Conservative Fixed", false, true},
    {"Label_ConservativeFixed_Margin", K::Label, "Margin $", false, true},
    {"Edit_Sizing_Margin", K::Edit, "5000", false, true},
    {"Label_ConservativeFixed_MaxDD", K::Label, "Max DD $", false, true},
    {"Edit_Sizing_DD", K::Edit, "1000", false, true},
    {"Label_ConservativeFixed_MaxSize", K::Label, "Max Contracts", false, true},
    {"Edit_Sizing_ConvSize", K::Edit, "100", false, true},
    {"RB_Sizing_PercentRisk", K::RadioButton, "Percent Risk", false, true},
    {"Label_PercentRisk_Margin", K::Label, "Margin $", false, true},
    {"Edit_Sizing_PercentRisk_Margin", K::Edit, "5000", false, true},
    {"Label_PercentRisk_WorstLoss", K::Label, "Worst Loss $", false, true},
    {"Edit_Sizing_PercentRisk_WorstLoss", K::Edit, "1000", false, true},
    {"Label_PercentRisk_RiskPct", K::Label, "Risk %", false, true},
    {"Edit_Sizing_PercentRisk_RiskPct", K::Edit, "10", false, true},
    {"Label_PercentRisk_MaxSize", K::Label, "Max Contracts", false, true},
    {"Edit_Sizing_PercentRisk_MaxSize", K::Edit, "100", false, true},
};
}  // namespace

std::span<const TControlDefault> TFormDefaults::controls() { return kControls; }

const TControlDefault* TFormDefaults::find(const QString& name) {
    for (const TControlDefault& c : kControls) {
        if (name == QLatin1String(c.name)) return &c;
    }
    return nullptr;
}
