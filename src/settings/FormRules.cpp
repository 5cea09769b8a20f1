#include "FormRules.h"

#include "FormDefaults.h"
#include "SettingsForm.h"

namespace {
const QStringList kDataSourceGroup = {
    QStringLiteral("RB_CorvantisChartSystem"), QStringLiteral("RB_Position_SysPerformanceFile"),
    QStringLiteral("RB_Position_File"), QStringLiteral("RB_Position_StaticModel")};

const QStringList kSizingGroup = {
    QStringLiteral("RB_Sizing_Fixed"), QStringLiteral("RB_Sizing_FixAmount"),
    QStringLiteral("RB_Sizing_FixAmountTrail"), QStringLiteral("RB_Sizing_Conservative"),
    QStringLiteral("RB_Sizing_PercentRisk")};

struct EnableGroup {
    const char* button;
    QStringList controls;
};

const EnableGroup kDataSourceEnabling[] = {
    {"RB_CorvantisChartSystem", {"Edit_Chart", "Edit_System", "Button_CorvantisChartSystem"}},
    {"RB_Position_SysPerformanceFile", {"Edit_SysPerformance", "Button_BrowsePerformance"}},
    {"RB_Position_File", {"Edit_PosFile", "Button_BrowseFile"}},
    {"RB_Position_StaticModel",
     {"Label_Winners", "Label_Losers", "Label_WinningAmount", "Label_LosingAmount", "Edit_Winners",
      "Edit_Losers", "Edit_WinningAmount", "Edit_LosingAmount"}},
};

const EnableGroup kSizingEnabling[] = {
    {"RB_Sizing_Fixed", {"Label_FixedSize_Contracts", "Edit_Sizing_Fixed"}},
    {"RB_Sizing_FixAmount",
     {"L_Entry", "Edit_Sizing_FixAmount", "L_Exit", "Edit_Sizing_FixAmountLowerBound",
      "Label_FixedAmount_Maxcontracts", "Edit_Sizing_FixAmount_MaxSize"}},
    {"RB_Sizing_FixAmountTrail",
     {"Label_FixAmountTrail_IncMargin", "Edit_Sizing_FixAmountTrail_Inc",
      "Label_FixAmountTrail_DecMargin", "Edit_Sizing_FixAmountTrail_Dec",
      "Label_FixAmountTrail_Trail", "Edit_Sizing_FixAmountTrail_Trail",
      "Label_FixAmountTrail_MaxSize", "Edit_Sizing_FixAmountTrail_Size"}},
    {"RB_Sizing_Conservative",
     {"Label_ConservativeFixed_Margin", "Edit_Sizing_Margin", "Label_ConservativeFixed_MaxDD",
      "Edit_Sizing_DD", "Label_ConservativeFixed_MaxSize", "Edit_Sizing_ConvSize"}},
    {"RB_Sizing_PercentRisk",
     {"Label_PercentRisk_Margin", "Edit_Sizing_PercentRisk_Margin", "Label_PercentRisk_WorstLoss",
      "Edit_Sizing_PercentRisk_WorstLoss", "Label_PercentRisk_RiskPct",
      "Edit_Sizing_PercentRisk_RiskPct", "Label_PercentRisk_MaxSize",
      "Edit_Sizing_PercentRisk_MaxSize"}},
};

// Check boxes whose click handler enables controls exactly when the box is checked.
const EnableGroup kCheckBoxEnabling[] = {
    {"CB_CutBestWinners", {"Edit_CutWinnerPct"}},
    {"CB_CutWorstLosers", {"Edit_CutLoserPct"}},
    {"CB_TransactionCost", {"Edit_UnitTransactionCost"}},
    {"CB_PriceMultiple", {"Edit_UnitValue"}},
    {"CB_UseRandomSeed", {"Label_SeedValue", "Edit_SeedValue"}},
};

template <std::size_t N>
void applyEnabling(TSettingsForm& form, const EnableGroup (&groups)[N]) {
    for (const EnableGroup& g : groups) {
        const bool on = form.isChecked(QLatin1String(g.button));
        for (const QString& c : g.controls) form.setControlEnabled(c, on);
    }
}
}  // namespace

void TFormRules::setFlag(TSettingsForm& form, const QString& name, bool checked) {
    const bool was = form.isChecked(name);
    if (isRadioButton(name)) {
        if (!checked) {
            form.setCheckedRaw(name, false);
            return;
        }
        for (const QString& other : radioGroupOf(name)) {
            if (other != name) form.setCheckedRaw(other, false);
        }
        form.setCheckedRaw(name, true);
        if (!was) runClickRule(form, name);
        return;
    }
    form.setCheckedRaw(name, checked);
    if (was != checked && isCheckBox(name)) runClickRule(form, name);
}

void TFormRules::runClickRule(TSettingsForm& form, const QString& name) {
    if (kDataSourceGroup.contains(name)) {
        updateDataSourceControls(form);
    } else if (kSizingGroup.contains(name)) {
        updateSizingControls(form);
    } else {
        for (const EnableGroup& g : kCheckBoxEnabling) {
            if (name != QLatin1String(g.button)) continue;
            const bool on = form.isChecked(name);
            for (const QString& c : g.controls) form.setControlEnabled(c, on);
        }
    }
}

void TFormRules::updateDataSourceControls(TSettingsForm& form) {
    applyEnabling(form, kDataSourceEnabling);
}

void TFormRules::updateSizingControls(TSettingsForm& form) { applyEnabling(form, kSizingEnabling); }

QStringList TFormRules::controlsEnabledBy(const QString& name) {
    for (const EnableGroup& g : kDataSourceEnabling)
        if (name == QLatin1String(g.button)) return g.controls;
    for (const EnableGroup& g : kSizingEnabling)
        if (name == QLatin1String(g.button)) return g.controls;
    for (const EnableGroup& g : kCheckBoxEnabling)
        if (name == QLatin1String(g.button)) return g.controls;
    return {};
}

QStringList TFormRules::radioGroupOf(const QString& name) {
    if (kDataSourceGroup.contains(name)) return kDataSourceGroup;
    if (kSizingGroup.contains(name)) return kSizingGroup;
    return {};
}

bool TFormRules::isRadioButton(const QString& name) { return !radioGroupOf(name).isEmpty(); }

bool TFormRules::isCheckBox(const QString& name) {
    const TControlDefault* d = TFormDefaults::find(name);
    return d != nullptr && d->kind == ControlKind::CheckBox;
}
