/*
 * Keeps the settings form's check and enabled states consistent. setFlag checks or clears a
 * control, keeps each radio group to one checked button, and runs the click rule only when the
 * state really changed. The click rule sets enabled states from three tables that map a button or
 * box to the controls it governs. The two radio tables are applied whole, so each group's controls
 * follow whichever button is checked. Radio membership comes from the group lists here, and
 * check-box kind from TFormDefaults.
 */
#include "FormRules.h"

#include "ControlNames.h"
#include "FormDefaults.h"
#include "SettingsForm.h"

namespace {
// The four data-source buttons, one of which should be checked at a time.
const QStringList kDataSourceGroup = {Ctl::RB_CorvantisChartSystem,
                                      Ctl::RB_Position_SysPerformanceFile, Ctl::RB_Position_File,
                                      Ctl::RB_Position_StaticModel};

const QStringList kSizingGroup = {Ctl::RB_Sizing_Fixed, Ctl::RB_Sizing_FixAmount,
                                  Ctl::RB_Sizing_FixAmountTrail, Ctl::RB_Sizing_Conservative,
                                  Ctl::RB_Sizing_PercentRisk};

// One button or box and the controls that are enabled exactly when it is checked.
struct EnableGroup {
    QLatin1String button;
    QStringList controls;
};

const EnableGroup kDataSourceEnabling[] = {
    {Ctl::RB_CorvantisChartSystem,
     {Ctl::Edit_Chart, Ctl::Edit_System, Ctl::Button_CorvantisChartSystem}},
    {Ctl::RB_Position_SysPerformanceFile,
     {Ctl::Edit_SysPerformance, Ctl::Button_BrowsePerformance}},
    {Ctl::RB_Position_File, {Ctl::Edit_PosFile, Ctl::Button_BrowseFile}},
    {Ctl::RB_Position_StaticModel,
     {Ctl::Label_Winners, Ctl::Label_Losers, Ctl::Label_WinningAmount, Ctl::Label_LosingAmount,
      Ctl::Edit_Winners, Ctl::Edit_Losers, Ctl::Edit_WinningAmount, Ctl::Edit_LosingAmount}},
};

const EnableGroup kSizingEnabling[] = {
    {Ctl::RB_Sizing_Fixed, {Ctl::Label_FixedSize_Contracts, Ctl::Edit_Sizing_Fixed}},
    {Ctl::RB_Sizing_FixAmount,
     {Ctl::L_Entry, Ctl::Edit_Sizing_FixAmount, Ctl::L_Exit, Ctl::Edit_Sizing_FixAmountLowerBound,
      Ctl::Label_FixedAmount_Maxcontracts, Ctl::Edit_Sizing_FixAmount_MaxSize}},
    {Ctl::RB_Sizing_FixAmountTrail,
     {Ctl::Label_FixAmountTrail_IncMargin, Ctl::Edit_Sizing_FixAmountTrail_Inc,
      Ctl::Label_FixAmountTrail_DecMargin, Ctl::Edit_Sizing_FixAmountTrail_Dec,
      Ctl::Label_FixAmountTrail_Trail, Ctl::Edit_Sizing_FixAmountTrail_Trail,
      Ctl::Label_FixAmountTrail_MaxSize, Ctl::Edit_Sizing_FixAmountTrail_Size}},
    {Ctl::RB_Sizing_Conservative,
     {Ctl::Label_ConservativeFixed_Margin, Ctl::Edit_Sizing_Margin,
      Ctl::Label_ConservativeFixed_MaxDD, Ctl::Edit_Sizing_DD, Ctl::Label_ConservativeFixed_MaxSize,
      Ctl::Edit_Sizing_ConvSize}},
    {Ctl::RB_Sizing_PercentRisk,
     {Ctl::Label_PercentRisk_Margin, Ctl::Edit_Sizing_PercentRisk_Margin,
      Ctl::Label_PercentRisk_WorstLoss, Ctl::Edit_Sizing_PercentRisk_WorstLoss,
      Ctl::Label_PercentRisk_RiskPct, Ctl::Edit_Sizing_PercentRisk_RiskPct,
      Ctl::Label_PercentRisk_MaxSize, Ctl::Edit_Sizing_PercentRisk_MaxSize}},
};

// Check boxes whose click handler enables controls exactly when the box is checked.
const EnableGroup kCheckBoxEnabling[] = {
    {Ctl::CB_CutBestWinners, {Ctl::Edit_CutWinnerPct}},
    {Ctl::CB_CutWorstLosers, {Ctl::Edit_CutLoserPct}},
    {Ctl::CB_TransactionCost, {Ctl::Edit_UnitTransactionCost}},
    {Ctl::CB_PriceMultiple, {Ctl::Edit_UnitValue}},
    {Ctl::CB_UseRandomSeed, {Ctl::Label_SeedValue, Ctl::Edit_SeedValue}},
};

// Within each table no control appears under two buttons, so the order of groups does not change
// the result: each control follows its own button.
template <std::size_t N>
void applyEnabling(TSettingsForm& form, const EnableGroup (&groups)[N]) {
    for (const EnableGroup& g : groups) {
        const bool on = form.isChecked(g.button);
        for (const QString& c : g.controls) form.setControlEnabled(c, on);
    }
}
}  // namespace

void TFormRules::setFlag(TSettingsForm& form, const QString& name, bool checked) {
    // Read before any change, so a real change can be told apart from setting the same state
    // again.
    const bool was = form.isChecked(name);
    if (isRadioButton(name)) {
        // Clearing a radio button touches only that button and runs no rule, so its controls keep
        // their state and the group may end with none checked.
        if (!checked) {
            form.setCheckedRaw(name, false);
            return;
        }
        // The others are cleared first so the group never holds two checked buttons.
        for (const QString& other : radioGroupOf(name)) {
            if (other != name) form.setCheckedRaw(other, false);
        }
        form.setCheckedRaw(name, true);
        // Checking a button that was already checked runs no rule.
        if (!was) runClickRule(form, name);
        return;
    }
    form.setCheckedRaw(name, checked);
    // Only a check box whose state changed runs its rule, e.g. checking CB_CutBestWinners enables
    // Edit_CutWinnerPct; other controls are just stored.
    if (was != checked && isCheckBox(name)) runClickRule(form, name);
}

void TFormRules::runClickRule(TSettingsForm& form, const QString& name) {
    // A radio click reapplies its whole group's table, since turning one button on turned the
    // others off.
    if (kDataSourceGroup.contains(name)) {
        updateDataSourceControls(form);
    } else if (kSizingGroup.contains(name)) {
        updateSizingControls(form);
    } else {
        // For a check box only its own row is applied; a name in no row changes nothing.
        for (const EnableGroup& g : kCheckBoxEnabling) {
            if (name != g.button) continue;
            const bool on = form.isChecked(name);
            for (const QString& c : g.controls) form.setControlEnabled(c, on);
        }
    }
}

void TFormRules::updateDataSourceControls(TSettingsForm& form) {
    applyEnabling(form, kDataSourceEnabling);
}

void TFormRules::updateSizingControls(TSettingsForm& form) { applyEnabling(form, kSizingEnabling); }

// Tables are searched in order and the first match is returned; a name that governs nothing gives
// an empty list.
QStringList TFormRules::controlsEnabledBy(const QString& name) {
    for (const EnableGroup& g : kDataSourceEnabling)
        if (name == g.button) return g.controls;
    for (const EnableGroup& g : kSizingEnabling)
        if (name == g.button) return g.controls;
    for (const EnableGroup& g : kCheckBoxEnabling)
        if (name == g.button) return g.controls;
    return {};
}

QStringList TFormRules::radioGroupOf(const QString& name) {
    if (kDataSourceGroup.contains(name)) return kDataSourceGroup;
    if (kSizingGroup.contains(name)) return kSizingGroup;
    return {};
}

// A name counts as a radio button only when it is in one of the two groups above.
bool TFormRules::isRadioButton(const QString& name) { return !radioGroupOf(name).isEmpty(); }

// The kind comes from TFormDefaults, so a name missing from that table is not a check box and runs
// no rule.
bool TFormRules::isCheckBox(const QString& name) {
    const TControlDefault* d = TFormDefaults::find(name);
    return d != nullptr && d->kind == ControlKind::CheckBox;
}
