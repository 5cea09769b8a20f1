#include "RunSettingsReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "ControlNames.h"
#include "FormRules.h"
#include "SettingsForm.h"
#include "SettingsRun.h"
#include "common/NumberConversion.h"
#include "engine/PositionsPerTrialEstimator.h"

namespace {
enum class Range { AtLeastOne, AboveZero, ZeroOrMore };

// A checked row: an edit, how it converts and its range, where its value goes, and its two
// messages (not a number, out of range).
struct Row {
    QLatin1String edit;
    Range range;
    qint32 TRunRequest::*intField;
    double TRunRequest::*realField;
    qint32 PosSizingRec::*intSizing;
    double PosSizingRec::*realSizing;
    const char* notNumber;
    const char* outOfRange;
    double divisor = 1;
};

const Row kSettingsRows[] = {
    {Ctl::Edit_Trades, Range::AtLeastOne, &TRunRequest::positionsPerTrial, nullptr, nullptr,
     nullptr, "Positions Per Trial must be integer",
     "Positions Per Trial must be greater than zero"},
    {Ctl::Edit_Trials, Range::AtLeastOne, &TRunRequest::trials, nullptr, nullptr, nullptr,
     "Trials must be integer", "Trials must be greater than zero"},
    {Ctl::Edit_StartingCapital, Range::AboveZero, nullptr, &TRunRequest::startingCapital, nullptr,
     nullptr, "Starting Capital must be real number", "Starting Capital must be greater than zero"},
    {Ctl::Edit_MinimumCapital, Range::ZeroOrMore, nullptr, &TRunRequest::minimumCapital, nullptr,
     nullptr, "Minimun Capital must be real number", "Minimum Capital must be greater than zero"},
};

#define REAL(field) nullptr, nullptr, nullptr, &PosSizingRec::field
#define WHOLE(field) nullptr, nullptr, &PosSizingRec::field, nullptr
const Row kSizingRows[] = {
    {Ctl::Edit_Sizing_Fixed, Range::AtLeastOne, REAL(FixedContracts),
     "Fixed Size Contracts must be real number", "Fixed Size Contracts must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmount, Range::AboveZero, REAL(FixedAmountIncMargin),
     "Fixed Amount Inc Margin must be real number",
     "Fixed Amount Inc Margin must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountLowerBound, Range::AboveZero, REAL(FixedAmountDecMargin),
     "Fixed Amount Dec Margin must be real number",
     "Fixed Amount Dec Margin must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmount_MaxSize, Range::AtLeastOne, WHOLE(FixedAmountMaxContracts),
     "Fixed Amount Max Contracts must be real number",
     "Fixed Amount Max Contracts must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountTrail_Inc, Range::AboveZero, REAL(FixedAmountTrailIncMargin),
     "Fixed Amount with Trail Inc Margin must be real number",
     "Fixed Amount with Trail Inc Margin must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountTrail_Dec, Range::AboveZero, REAL(FixedAmountTrailDecMargin),
     "Fixed Amount with Trail Dec Margin must be real number",
     "Fixed Amount with Trail Dec Margin must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountTrail_Trail, Range::AboveZero, REAL(FixedAmountTrailValue),
     "Fixed Amount with Trail Trail Value must be real number",
     "Fixed Amount with Trail Trail Value must be greater than zero"},
    {Ctl::Edit_Sizing_FixAmountTrail_Size, Range::AtLeastOne, WHOLE(FixedAmountTrailMaxContracts),
     "Fixed Amount with Trail Max Contracts must be real number",
     "Fixed Amount with Trail Max Contracts must be greater than zero"},
    {Ctl::Edit_Sizing_Margin, Range::AboveZero, REAL(ConservativeMargin),
     "Conversative Margin must be real number", "Conversative Margin must be greater than zero"},
    {Ctl::Edit_Sizing_DD, Range::AboveZero, REAL(ConservativeMaxDD),
     "Conversative MaxDD must be real number", "Conversative Max DD must be greater than zero"},
    {Ctl::Edit_Sizing_ConvSize, Range::AtLeastOne, WHOLE(ConservativeMaxContracts),
     "Conversative Max Contracts must be real number",
     "Conversative Max Contracts must be greater than zero"},
    {Ctl::Edit_Sizing_PercentRisk_Margin, Range::AboveZero, REAL(PercentRiskMargin),
     "Percent Risk Margin must be real number", "Percent Risk Margin must be greater than zero"},
    {Ctl::Edit_Sizing_PercentRisk_WorstLoss, Range::AboveZero, REAL(PercentRiskWorstLoss),
     "Percent Risk Worst Loss must be real number",
     "Percent Risk Worst Loss must be greater than zero"},
    {Ctl::Edit_Sizing_PercentRisk_RiskPct, Range::AboveZero, REAL(PercentRiskRiskFraction),
     "Percent Risk Risk % must be real number", "Percent Risk Risk % must be greater than zero",
     100},
    {Ctl::Edit_Sizing_PercentRisk_MaxSize, Range::AtLeastOne, WHOLE(PercentRiskMaxContracts),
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
bool readRow(TSettingsForm& form, const Row& row, TRunRequest& settings, QString* message) {
    const QLatin1String edit = row.edit;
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
                settings.sizing.*row.intSizing = n;
            value = n;
        }
    } else {
        converted = TNumberConversion::strToReal(text, value);
        if (converted) {
            value /= row.divisor;
            if (row.realField)
                settings.*row.realField = value;
            else
                settings.sizing.*row.realSizing = value;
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
    static constexpr QLatin1String buttons[] = {
        Ctl::RB_Sizing_Fixed, Ctl::RB_Sizing_FixAmount, Ctl::RB_Sizing_FixAmountTrail,
        Ctl::RB_Sizing_Conservative, Ctl::RB_Sizing_PercentRisk};
    for (qint32 model = 0; model < 5; ++model) {
        if (form.isChecked(buttons[model])) return model;
    }
    // Checked as code checks a radio button, so its click rule sets the page's enabling.
    TFormRules::setFlag(form, Ctl::RB_Sizing_Fixed, true);
    return SizingFixed;
}

// A text that does not convert reads as a value every check refuses.
double realOrNaN(const TSettingsForm& form, QLatin1String edit) {
    double value = 0;
    return TNumberConversion::strToReal(form.controlText(edit), value)
               ? value
               : std::numeric_limits<double>::quiet_NaN();
}

qint32 percentOrInvalid(const TSettingsForm& form, QLatin1String edit) {
    qint32 value = 0;
    return TNumberConversion::strToInt(form.controlText(edit), value) ? value : -1;
}

}  // namespace

TSourceSpec TRunSettingsReader::readSourceSpec(const TSettingsForm& form) {
    TSourceSpec source;
    if (form.isChecked(Ctl::RB_Position_File)) {
        source.kind = TSourceKind::TextFile;
        source.fileName = form.controlText(Ctl::Edit_PosFile);
    } else if (form.isChecked(Ctl::RB_Position_SysPerformanceFile)) {
        source.kind = TSourceKind::PerformanceFile;
        source.fileName = form.controlText(Ctl::Edit_SysPerformance);
    } else if (form.isChecked(Ctl::RB_CorvantisChartSystem)) {
        source.kind = TSourceKind::ChartSystem;
        source.chart = form.controlText(Ctl::Edit_Chart);
        source.system = form.controlText(Ctl::Edit_System);
    } else if (form.isChecked(Ctl::RB_Position_StaticModel)) {
        source.kind = TSourceKind::StaticModel;
        source.model.winnersPct = percentOrInvalid(form, Ctl::Edit_Winners);
        source.model.losersPct = percentOrInvalid(form, Ctl::Edit_Losers);
        source.model.winningAmount = realOrNaN(form, Ctl::Edit_WinningAmount);
        source.model.losingAmount = realOrNaN(form, Ctl::Edit_LosingAmount);
    } else {
        source.kind = TSourceKind::None;
    }
    return source;
}

TPreprocessing TRunSettingsReader::readPreprocessing(const TSettingsForm& form) {
    TPreprocessing p;
    p.applyUnitValue = form.isChecked(Ctl::CB_PriceMultiple);
    if (p.applyUnitValue) p.unitValue = realOrNaN(form, Ctl::Edit_UnitValue);
    p.applyTransactionCost = form.isChecked(Ctl::CB_TransactionCost);
    if (p.applyTransactionCost) p.transactionCost = realOrNaN(form, Ctl::Edit_UnitTransactionCost);
    p.cutBestWinners = form.isChecked(Ctl::CB_CutBestWinners);
    if (p.cutBestWinners) p.cutBestWinnersPct = realOrNaN(form, Ctl::Edit_CutWinnerPct);
    p.cutWorstLosers = form.isChecked(Ctl::CB_CutWorstLosers);
    if (p.cutWorstLosers) p.cutWorstLosersPct = realOrNaN(form, Ctl::Edit_CutLoserPct);
    return p;
}

namespace {
QLatin1String controlOf(TRunFailure::Field field) {
    switch (field) {
        case TRunFailure::Field::PositionsPerTrial:
            return Ctl::Edit_Trades;
        case TRunFailure::Field::Trials:
            return Ctl::Edit_Trials;
        case TRunFailure::Field::PositionsFile:
            return Ctl::Edit_PosFile;
        case TRunFailure::Field::PerformanceFile:
            return Ctl::Edit_SysPerformance;
        case TRunFailure::Field::Chart:
            return Ctl::Edit_Chart;
        case TRunFailure::Field::None:
            break;
    }
    return {};
}
bool refuseControl(TSettingsForm& form, QLatin1String control, const char* text, QString* message) {
    const QString shown = QLatin1String(text);
    form.showMessage(shown, MessageKind::Error, MsgButton::Abort, MsgButton::Abort);
    form.focusAndSelect(control);
    if (message) *message = shown;
    return false;
}

// The resampling mode by its item's text, and the mean block length: blank or 0 for the
// automatic length, else a real number of at least 1.
bool readResampling(TSettingsForm& form, TRunRequest& request, QString* message) {
    static constexpr std::pair<const char*, TResampling> kModes[] = {
        {"Replacement", TResampling::Replacement},
        {"Shuffle", TResampling::Shuffle},
        {"Blocks", TResampling::Blocks}};
    const QString mode = form.controlText(Ctl::Combo_Resampling);
    const auto* found = std::find_if(std::begin(kModes), std::end(kModes), [&mode](const auto& m) {
        return mode == QLatin1String(m.first);
    });
    if (found == std::end(kModes))
        return refuseControl(form, Ctl::Combo_Resampling,
                             "Resampling must be Replacement, Shuffle or Blocks", message);
    request.resampling = found->second;
    request.blockLength = 0;
    if (request.resampling != TResampling::Blocks) return true;

    const QString typed = form.controlText(Ctl::Edit_BlockLength).trimmed();
    if (typed.isEmpty()) return true;
    double length = 0;
    if (!TNumberConversion::strToReal(typed, length) || !(length == 0 || length >= 1) ||
        !std::isfinite(length))
        return refuseControl(form, Ctl::Edit_BlockLength,
                             "Block Length must be a real number of at least 1", message);
    request.blockLength = length;
    return true;
}
}  // namespace

bool TRunSettingsReader::readRunRequest(TSettingsForm& form, TRunRequest& request,
                                        QString* message) {
    request.sizing = PosSizingRec{};
    for (const Row& row : kSettingsRows) {
        if (!readRow(form, row, request, message)) return false;
    }
    request.sizing.Model = sizingModel(form);
    for (const Row& row : kSizingRows) {
        if (!readRow(form, row, request, message)) return false;
    }
    request.source = readSourceSpec(form);
    request.preprocessing = readPreprocessing(form);
    request.plotEquityCurves = form.isChecked(Ctl::CB_EquityCurves_Enable);
    request.equityBands = form.isChecked(Ctl::CB_EquityBands_Enable);
    if (!readResampling(form, request, message)) return false;
    qint32 threads = 0;
    if (!TNumberConversion::strToInt(form.controlText(Ctl::Edit_Threads), threads) || threads < 0 ||
        threads > 1024)
        return refuseControl(form, Ctl::Edit_Threads,
                             "Threads must be a whole number from 0 to 1024", message);
    request.threads = threads;
    request.useFixedSeed = form.isChecked(Ctl::CB_UseRandomSeed);
    if (!TNumberConversion::strToInt(form.controlText(Ctl::Edit_SeedValue), request.seedValue))
        request.seedValue = 0;
    return true;
}

bool TRunSettingsReader::readSourcePositionCount(TSettingsForm& form, TPlatformLink* platform,
                                                 qint32& count, double& sourceDays,
                                                 QString* message, QString* warning) {
    TRunFailure failure;
    if (TPositionsPerTrialEstimator::countSourcePositions(readSourceSpec(form), platform, count,
                                                          sourceDays, failure, warning))
        return true;
    showFailure(form, failure);
    if (message) *message = failure.message;
    return false;
}

void TRunSettingsReader::showFailure(TSettingsForm& form, const TRunFailure& failure) {
    if (failure.emptySource) {
        form.showMessage(failure.message, MessageKind::Error, MsgButton::Abort, MsgButton::None);
        return;
    }
    form.showMessage(failure.message, MessageKind::Error, MsgButton::Abort, MsgButton::Abort);
    const QLatin1String control = controlOf(failure.field);
    if (!control.isEmpty()) form.focusAndSelect(control);
}

TRunSettingsReader::Result TRunSettingsReader::readRunSettings(TSettingsForm& form,
                                                               RunSettings& settings,
                                                               TPlatformLink* platform,
                                                               QString* message) {
    const TRunOutcome prepared = TSettingsRun::prepare(form, platform, settings);
    switch (prepared.status) {
        case TRunOutcome::Status::Done:
            return Result::Ok;
        case TRunOutcome::Status::Refused:
            if (message) *message = prepared.message;
            return Result::Refused;
        case TRunOutcome::Status::Silent:
        case TRunOutcome::Status::Cancelled:
            break;
    }
    return Result::Unusable;
}
