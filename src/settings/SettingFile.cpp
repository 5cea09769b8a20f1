#include "SettingFile.h"

#include "ControlNames.h"
#include "FormDefaults.h"
#include "FormRules.h"
#include "KeyValueText.h"
#include "SettingsForm.h"

namespace {

using K = SettingKind;

const TSettingKey kKeys[] = {
    {"Trades", Ctl::Edit_Trades, K::Number, "100"},
    {"Trials", Ctl::Edit_Trials, K::Number, "1000"},
    {"StartingCapital", Ctl::Edit_StartingCapital, K::Number, "10000"},
    {"MinimumCapital", Ctl::Edit_MinimumCapital, K::Number, "5000"},
    {"Sizing_FixedSize", Ctl::RB_Sizing_Fixed, K::Flag, ""},
    {"Sizing_FixedAmount", Ctl::RB_Sizing_FixAmount, K::Flag, ""},
    {"Sizing_FixedAmountTrail", Ctl::RB_Sizing_FixAmountTrail, K::Flag, ""},
    {"Sizing_Conservative", Ctl::RB_Sizing_Conservative, K::Flag, ""},
    {"Sizing_PercentRisk", Ctl::RB_Sizing_PercentRisk, K::Flag, ""},
    {"Sizing_FixedSize_Contracts", Ctl::Edit_Sizing_Fixed, K::Number, "1"},
    {"Sizing_FixedAmount_IncMargin", Ctl::Edit_Sizing_FixAmount, K::Number, "10000"},
    {"Sizing_FixedAmount_DecMargin", Ctl::Edit_Sizing_FixAmountLowerBound, K::Number, "5000"},
    {"Sizing_FixedAmount_MaxContracts", Ctl::Edit_Sizing_FixAmount_MaxSize, K::Number, "100"},
    {"Sizing_FixedAmountTrail_IncMargin", Ctl::Edit_Sizing_FixAmountTrail_Inc, K::Number, "10000"},
    {"Sizing_FixedAmountTrail_DecMargin", Ctl::Edit_Sizing_FixAmountTrail_Dec, K::Number, "5000"},
    {"Sizing_FixedAmountTrail_Trail", Ctl::Edit_Sizing_FixAmountTrail_Trail, K::Number, "1000"},
    {"Sizing_FixedAmountTrail_MaxContracts", Ctl::Edit_Sizing_FixAmountTrail_Size, K::Number,
     "100"},
    {"Sizing_Conservative_Margin", Ctl::Edit_Sizing_Margin, K::Number, "10000"},
    {"Sizing_Conservative_DD", Ctl::Edit_Sizing_DD, K::Number, "1000"},
    {"Sizing_Conservative_MaxContracts", Ctl::Edit_Sizing_ConvSize, K::Number, "100"},
    {"Sizing_PercentRisk_Margin", Ctl::Edit_Sizing_PercentRisk_Margin, K::Number, "5000"},
    {"Sizing_PercentRisk_Worst", Ctl::Edit_Sizing_PercentRisk_WorstLoss, K::Number, "1000"},
    {"Sizing_PercentRisk_RiskPct", Ctl::Edit_Sizing_PercentRisk_RiskPct, K::Number, "10"},
    {"Sizing_PercentRisk_MaxContracts", Ctl::Edit_Sizing_PercentRisk_MaxSize, K::Number, "100"},
    {"DataSource_TextFile", Ctl::RB_Position_File, K::Flag, ""},
    {"DataSource_PerformanceFile", Ctl::RB_Position_SysPerformanceFile, K::Flag, ""},
    {"DataSource_Corvantis", Ctl::RB_CorvantisChartSystem, K::Flag, ""},
    {"DataSource_Static", Ctl::RB_Position_StaticModel, K::Flag, ""},
    {"DataSource_TextFile_Filename", Ctl::Edit_PosFile, K::Name, ""},
    {"DataSource_PerformanceFile_Filename", Ctl::Edit_SysPerformance, K::Name, ""},
    {"DataSource_Corvantis_Chart", Ctl::Edit_Chart, K::Name, ""},
    {"DataSource_Corvantis_System", Ctl::Edit_System, K::Name, ""},
    {"DataSource_Static_Win", Ctl::Edit_Winners, K::Static, "50"},
    {"DataSource_Static_Lose", Ctl::Edit_Losers, K::Static, "50"},
    {"DataSource_Static_WinAmt", Ctl::Edit_WinningAmount, K::Static, "100"},
    {"DataSource_Static_LoseAmt", Ctl::Edit_LosingAmount, K::Static, "100"},
    {"Preprocessing_TransactionCost_Enabled", Ctl::CB_TransactionCost, K::Flag, ""},
    {"Preprocessing_TransactionCost_Value", Ctl::Edit_UnitTransactionCost, K::Number, "5"},
    {"Preprocessing_CutBestWinner_Enabled", Ctl::CB_CutBestWinners, K::Flag, ""},
    {"Preprocessing_CutBestWinner_Rate", Ctl::Edit_CutWinnerPct, K::Number, "1"},
    {"Preprocessing_CutWorstLoser_Enabled", Ctl::CB_CutWorstLosers, K::Flag, ""},
    {"Preprocessing_CutWorstLoser_Rate", Ctl::Edit_CutLoserPct, K::Number, "1"},
    {"Preprocessing_PriceMultiple_Enabled", Ctl::CB_PriceMultiple, K::Flag, ""},
    {"Preprocessing_PriceMultiple_Value", Ctl::Edit_UnitValue, K::Number, "1"},
    {"Options_EquityCurves_Enabled", Ctl::CB_EquityCurves_Enable, K::Flag, ""},
    {"Options_EquityBands_Enabled", Ctl::CB_EquityBands_Enable, K::Flag, "T"},
    {"Options_Resampling", Ctl::Combo_Resampling, K::Choice, "Replacement"},
    {"Options_Resampling_BlockLength", Ctl::Edit_BlockLength, K::Name, ""},
    {"Options_Threads", Ctl::Edit_Threads, K::Number, "0"},
    {"Options_RandSeed_Enabled", Ctl::CB_UseRandomSeed, K::Flag, ""},
    {"Options_RandSeed_Value", Ctl::Edit_SeedValue, K::Number, "1"},
};

}  // namespace

std::span<const TSettingKey> TSettingFile::keys() { return kKeys; }

const TSettingKey* TSettingFile::findKey(QStringView key) {
    for (const TSettingKey& k : kKeys) {
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0) return &k;
    }
    return nullptr;
}

TKeyValueText TSettingFile::toEntries(const TSettingsForm& form) {
    TKeyValueText entries;
    for (const TSettingKey& k : kKeys) {
        const QString control = QLatin1String(k.control);
        const QString value =
            k.kind == SettingKind::Flag
                ? QString(form.isChecked(control) ? QLatin1Char('T') : QLatin1Char('F'))
                : form.controlText(control);
        if (!value.isEmpty()) entries.append(QLatin1String(k.key), value);
    }
    return entries;
}

void TSettingFile::applyEntries(TSettingsForm& form, const TKeyValueText& entries) {
    for (const TSettingKey& k : kKeys) {
        const QString control = QLatin1String(k.control);
        const QString value = entries.value(QString::fromLatin1(k.key));
        const QString defaultValue = QLatin1String(k.defaultValue);
        switch (k.kind) {
            case SettingKind::Number:
                form.setControlText(control, ValueOrDefault(value, defaultValue));
                break;
            case SettingKind::Name:
                form.setControlText(control, value);
                break;
            case SettingKind::Static:
                form.setControlText(control, value);
                if (form.controlText(control).isEmpty()) form.setControlText(control, defaultValue);
                break;
            case SettingKind::Choice: {
                const TControlDefault* d = TFormDefaults::find(control);
                const bool known = d != nullptr && TFormDefaults::choices(*d).contains(value);
                form.setControlText(control, known ? value : defaultValue);
                break;
            }
            case SettingKind::Flag:
                // A file from before a flag existed reads as the flag's default.
                TFormRules::setFlag(form, control,
                                    (value.isEmpty() ? defaultValue : value) == QLatin1String("T"));
                break;
        }
    }
}

bool TSettingFile::SaveSettingFile(const TSettingsForm& form, const QString& path,
                                   QString* reason) {
    return toEntries(form).writeFile(path, reason);
}

bool TSettingFile::LoadSettingFile(TSettingsForm& form, const QString& path, QString* reason) {
    TKeyValueText entries;
    if (!entries.readFile(path, reason)) return false;
    applyEntries(form, entries);
    return true;
}

QString TSettingFile::ValueOrDefault(const QString& value, const QString& defaultValue) {
    return value.trimmed().isEmpty() ? defaultValue : value;
}
