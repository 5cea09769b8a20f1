#include "RunSettingsReader.h"

#include "FormRules.h"
#include "SettingsForm.h"
#include "common/NumberConversion.h"
#include "engine/PositionPreprocessor.h"
#include "engine/PositionSource.h"
#include "engine/ValueSorter.h"

namespace {
enum class Range { AtLeastOne, AboveZero, ZeroOrMore };

// A checked row: an edit, how it converts and its range, where its value goes, and its two
// messages (not a number, out of range).
struct Row {
    const char* edit;
    Range range;
    qint32 RunSettings::*intField;
    double RunSettings::*realField;
    qint32 PosSizingRec::*intSizing;
    double PosSizingRec::*realSizing;
    const char* notNumber;
    const char* outOfRange;
    double divisor = 1;
};

const Row kSettingsRows[] = {
    {"Edit_Trades", Range::AtLeastOne, &RunSettings::PositionsPerTrial, nullptr, nullptr, nullptr,
     "Positions Per Trial must be integer", "Positions Per Trial must be greater than zero"},
    {"Edit_Trials", Range::AtLeastOne, &RunSettings::Trials, nullptr, nullptr, nullptr,
     "Trials must be integer", "Trials must be greater than zero"},
    {"Edit_StartingCapital", Range::AboveZero, nullptr, &RunSettings::StartingCapital, nullptr,
     nullptr, "Starting Capital must be real number", "Starting Capital must be greater than zero"},
    {"Edit_MinimumCapital", Range::ZeroOrMore, nullptr, &RunSettings::MinimumCapital, nullptr,
     nullptr, "Minimun Capital must be real number", "Minimum Capital must be greater than zero"},
};

#define REAL(field) nullptr, nullptr, nullptr, &PosSizingRec::field
#define WHOLE(field) nullptr, nullptr, &PosSizingRec::field, nullptr
const Row kSizingRows[] = {
    {"Edit_Sizing_Fixed", Range::AtLeastOne, REAL(FixedContracts),
     "Fixed Size Contracts must be real number", "Fixed Size Contracts must be greater than zero"},
    {"Edit_Sizing_FixAmount", Range::AboveZero, REAL(FixedAmountIncMargin),
     "Fixed Amount Inc Margin must be real number",
     "Fixed Amount Inc Margin must be greater than zero"},
    {"Edit_Sizing_FixAmountLowerBound", Range::AboveZero, REAL(FixedAmountDecMargin),
     "Fixed Amount Dec Margin must be real number",
     "Fixed Amount Dec Margin must be greater than zero"},
    {"Edit_Sizing_FixAmount_MaxSize", Range::AtLeastOne, WHOLE(FixedAmountMaxContracts),
     "Fixed Amount Max Contracts must be real number",
     "Fixed Amount Max Contracts must be greater than zero"},
    {"Edit_Sizing_FixAmountTrail_Inc", Range::AboveZero, REAL(FixedAmountTrailIncMargin),
     "Fixed Amount with Trail Inc Margin must be real number",
     "Fixed Amount with Trail Inc Margin must be greater than zero"},
    {"Edit_Sizing_FixAmountTrail_Dec", Range::AboveZero, REAL(FixedAmountTrailDecMargin),
     "Fixed Amount with Trail Dec Margin must be real number",
     "Fixed Amount with Trail Dec Margin must be greater than zero"},
    {"Edit_Sizing_FixAmountTrail_Trail", Range::AboveZero, REAL(FixedAmountTrailValue),
     "Fixed Amount with Trail Trail Value must be real number",
     "Fixed Amount with Trail Trail Value must be greater than zero"},
    {"Edit_Sizing_FixAmountTrail_Size", Range::AtLeastOne, WHOLE(FixedAmountTrailMaxContracts),
     "Fixed Amount with Trail Max Contracts must be real number",
     "Fixed Amount with Trail Max Contracts must be greater than zero"},
    {"Edit_Sizing_Margin", Range::AboveZero, REAL(ConservativeMargin),
     "Conversative Margin must be real number", "Conversative Margin must be greater than zero"},
    {"Edit_Sizing_DD", Range::AboveZero, REAL(ConservativeMaxDD),
     "Conversative MaxDD must be real number", "Conversative Max DD must be greater than zero"},
    {"Edit_Sizing_ConvSize", Range::AtLeastOne, WHOLE(ConservativeMaxContracts),
     "Conversative Max Contracts must be real number",
     "Conversative Max Contracts must be greater than zero"},
    {"Edit_Sizing_PercentRisk_Margin", Range::AboveZero, REAL(PercentRiskMargin),
     "Percent Risk Margin must be real number", "Percent Risk Margin must be greater than zero"},
    {"Edit_Sizing_PercentRisk_WorstLoss", Range::AboveZero, REAL(PercentRiskWorstLoss),
     "Percent Risk Worst Loss must be real number",
     "Percent Risk Worst Loss must be greater than zero"},
    {"Edit_Sizing_PercentRisk_RiskPct", Range::AboveZero, REAL(PercentRiskRiskFraction),
     "Percent Risk Risk % must be real number", "Percent Risk Risk % must be greater than zero",
     100},
    {"Edit_Sizing_PercentRisk_MaxSize", Range::AtLeastOne, WHOLE(PercentRiskMaxContracts),
     "Percent Risk Max Contracts must be real number",
     "Percent Risk Max Contracts must be greater than zero"},
};
#undef REAL
#undef WHOLE

bool inRange(double v, Range range) {
    switch (range) {
        case Range::AtLeastOne:
            return v >= 1;
        case Range::AboveZero:
            return v > 0;
        case Range::ZeroOrMore:
            return v >= 0;
    }
    return false;
}

// Converts, stores and range-checks one row; on failure shows its message and focuses its
// edit, and returns false with message set.
bool readRow(TSettingsForm& form, const Row& row, RunSettings& settings, QString* message) {
    const QString edit = QLatin1String(row.edit);
    const QString text = form.controlText(edit);
    const bool whole = row.intField != nullptr || row.intSizing != nullptr;
    double value = 0;
    bool converted = false;
    if (whole) {
        qint32 n = 0;
        converted = TNumberConversion::strToInt(text, n);
        if (converted) {
            if (row.intField)
                settings.*row.intField = n;
            else
                settings.Sizing.*row.intSizing = n;
            value = n;
        }
    } else {
        converted = TNumberConversion::strToReal(text, value);
        if (converted) {
            value /= row.divisor;
            if (row.realField)
                settings.*row.realField = value;
            else
                settings.Sizing.*row.realSizing = value;
        }
    }
    if (converted && inRange(value, row.range)) return true;

    const QString shown = QLatin1String(converted ? row.outOfRange : row.notNumber);
    form.showMessage(shown, MessageKind::Error, MsgButton::Abort, MsgButton::Abort);
    form.focusAndSelect(edit);
    if (message) *message = shown;
    return false;
}

qint32 sizingModel(TSettingsForm& form) {
    static const char* const buttons[] = {"RB_Sizing_Fixed", "RB_Sizing_FixAmount",
                                          "RB_Sizing_FixAmountTrail", "RB_Sizing_Conservative",
                                          "RB_Sizing_PercentRisk"};
    for (qint32 model = 0; model < 5; ++model) {
        if (form.isChecked(QLatin1String(buttons[model]))) return model;
    }
    // Checked as code checks a radio button, so its click rule sets the page's enabling.
    TFormRules::setFlag(form, QStringLiteral("RB_Sizing_Fixed"), true);
    return SizingFixed;
}
}  // namespace

TRunSettingsReader::Result TRunSettingsReader::readRunSettings(TSettingsForm& form,
                                                               RunSettings& settings,
                                                               TPlatformLink* platform,
                                                               QString* message) {
    settings.Sizing = PosSizingRec{};
    for (const Row& row : kSettingsRows) {
        if (!readRow(form, row, settings, message)) return Result::Refused;
    }
    settings.Sizing.Model = sizingModel(form);
    for (const Row& row : kSizingRows) {
        if (!readRow(form, row, settings, message)) return Result::Refused;
    }

    settings.Positions.clear();
    if (!TPositionSource::loadSourcePositions(form, settings.Positions, settings.SourceDays,
                                              platform, message))
        return Result::Refused;
    if (settings.Positions.empty()) {
        const QString shown = QStringLiteral("Data source positions list is empty");
        form.showMessage(shown, MessageKind::Error, MsgButton::Abort, MsgButton::None);
        if (message) *message = shown;
        return Result::Refused;
    }
    TValueSorter::sortValues(settings.Positions);
    if (!TPositionPreprocessor::preprocessPositions(form, settings.Positions))
        return Result::Unusable;

    settings.PlotEquityCurves = form.isChecked(QStringLiteral("CB_EquityCurves_Enable"));
    settings.UseFixedSeed = form.isChecked(QStringLiteral("CB_UseRandomSeed"));
    if (!TNumberConversion::strToInt(form.controlText(QStringLiteral("Edit_SeedValue")),
                                     settings.SeedValue))
        settings.SeedValue = 0;
    return Result::Ok;
}
