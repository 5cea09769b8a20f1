/*
 * Builds one table of starting control states for the settings form. Each setting descriptor gives
 * a row, copied field by field, and the fixed kOthers rows for labels and buttons follow.
 * controls() fills a function-local static on its first call and hands out a span over it, so the
 * rows and their addresses last for the whole program. find searches that table by name, and
 * choices splits a Choice row's item string.
 */
#include "FormDefaults.h"

#include <iterator>
#include <vector>

#include "ControlNames.h"
#include "SettingDescriptors.h"

namespace {
using K = ControlKind;
// The labels and buttons beside the settings; the settings' own rows are in TSettingDescriptors.
constexpr TControlDefault kOthers[] = {
    // "Data Source"
    {Ctl::Button_CorvantisChartSystem, K::Button, "...", false, true},
    {Ctl::Button_BrowsePerformance, K::Button, "...", false, true},
    {Ctl::Button_BrowseFile, K::Button, "...", false, true},
    {Ctl::Label_Winners, K::Label, "% Winners", false, true},
    {Ctl::Label_Losers, K::Label, "% Losers", false, true},
    {Ctl::Label_WinningAmount, K::Label, "Amount", false, true},
    {Ctl::Label_LosingAmount, K::Label, "Amount", false, true},
    // "Pre-Processing"
    {Ctl::Label14, K::Label, "% of all positions", false, true},
    {Ctl::Label15, K::Label, "% of all positions", false, true},
    // "Settings"
    {Ctl::L_Trades, K::Label, "Positions Per Trial", false, true},
    {Ctl::Button_EstimatePositionsPerTrial, K::Button, "...", false, true},
    {Ctl::L_Trials, K::Label, "Trials", false, true},
    {Ctl::L_StartingCapital, K::Label, "Starting Capital $", false, true},
    {Ctl::L_MinimumCapital, K::Label, "Minimum Capital $", false, true},
    // "Options"
    {Ctl::Label1, K::Label, "Warning: Time Consuming Operation", false, true},
    {Ctl::Label_Resampling, K::Label, "Resampling", false, true},
    {Ctl::Label_BlockLength, K::Label, "Mean Block Length", false, true},
    {Ctl::Label_Threads, K::Label, "Threads (0: every core)", false, true},
    {Ctl::Label_SeedValue, K::Label, "Seed Value", false, false},
    // "Position Sizing"
    {Ctl::Label_FixedSize_Contracts, K::Label, "Contracts", false, true},
    {Ctl::L_Entry, K::Label, "Inc Margin $", false, true},
    {Ctl::L_Exit, K::Label, "Dec Margin $", false, true},
    {Ctl::Label_FixedAmount_Maxcontracts, K::Label, "Max Contracts", false, true},
    {Ctl::Label_FixAmountTrail_IncMargin, K::Label, "Inc Margin $", false, true},
    {Ctl::Label_FixAmountTrail_DecMargin, K::Label, "Dec Margin $", false, true},
    {Ctl::Label_FixAmountTrail_Trail, K::Label, "Trailing $", false, true},
    {Ctl::Label_FixAmountTrail_MaxSize, K::Label, "Max Contracts", false, true},
    {Ctl::Label_ConservativeFixed_Margin, K::Label, "Margin $", false, true},
    {Ctl::Label_ConservativeFixed_MaxDD, K::Label, "Max DD $", false, true},
    {Ctl::Label_ConservativeFixed_MaxSize, K::Label, "Max Contracts", false, true},
    {Ctl::Label_PercentRisk_Margin, K::Label, "Margin $", false, true},
    {Ctl::Label_PercentRisk_WorstLoss, K::Label, "Worst Loss $", false, true},
    {Ctl::Label_PercentRisk_RiskPct, K::Label, "Risk %", false, true},
    {Ctl::Label_PercentRisk_MaxSize, K::Label, "Max Contracts", false, true},
};
}  // namespace

std::span<const TControlDefault> TFormDefaults::controls() {
    // A function-local static is set up once, even with calls from several threads; later calls
    // reuse the same vector.
    static const std::vector<TControlDefault> all = [] {
        std::vector<TControlDefault> rows;
        // One row per descriptor, in TSettingDescriptors::all() order, carrying its window text,
        // check state, enabled state and choices.
        for (const TSettingDescriptor& s : TSettingDescriptors::all())
            rows.push_back(TControlDefault{s.control, s.controlKind, s.windowText, s.windowChecked,
                                           s.windowEnabled, s.choices});
        // Appended after the settings, so the settings rows always come first.
        rows.insert(rows.end(), std::begin(kOthers), std::end(kOthers));
        return rows;
    }();
    // The span points into the static vector, so pointers from find stay valid until the program
    // ends.
    return all;
}

const TControlDefault* TFormDefaults::find(const QString& name) {
    for (const TControlDefault& c : controls()) {
        // A linear, case-sensitive scan in table order; with a duplicate name the first row wins.
        if (name == QLatin1String(c.name)) return &c;
    }
    return nullptr;
}

QStringList TFormDefaults::choices(const TControlDefault& control) {
    // Rows without items, such as every kOthers row, give an empty list.
    if (control.choices == nullptr) return {};
    // Example: "A|B" gives the two items A and B.
    return QString::fromLatin1(control.choices).split(QLatin1Char('|'));
}
