/*
 * Reads the settings controls of a TSettingsForm into a TRunRequest. readRunRequest walks
 * TSettingDescriptors::all in order and converts each applying row's text into the field its check
 * names through store. It then range-checks the value and stops at the first refusal, which
 * refuseControl shows and focuses. The data source and pre-processing are read without checks:
 * text that does not convert becomes NaN or -1 for the engine to refuse. readRunSettings hands the
 * whole preparation to TSettingsRun::prepare and maps its outcome, while readSourcePositionCount
 * and showFailure report engine failures through the form.
 */
#include "RunSettingsReader.h"

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include "ControlNames.h"
#include "FormRules.h"
#include "SettingDescriptors.h"
#include "SettingsForm.h"
#include "SettingsRun.h"
#include "common/NumberConversion.h"
#include "engine/PositionsPerTrialEstimator.h"

namespace {
// NaN fails every comparison, so every range but Item refuses it. ZeroOrAtLeastOne refuses values
// between 0 and 1, such as 0.5, and tests isfinite because infinity passes v >= 1. AtLeastOne,
// AboveZero and ZeroOrMore let infinity through.
bool inRange(double v, SettingRange range) {
    switch (range) {
        case SettingRange::AtLeastOne:
            return v >= 1;
        case SettingRange::AboveZero:
            return v > 0;
        case SettingRange::ZeroOrMore:
            return v >= 0;
        case SettingRange::ZeroTo1024:
            return v >= 0 && v <= 1024;
        case SettingRange::ZeroOrAtLeastOne:
            return (v == 0 || v >= 1) && std::isfinite(v);
        case SettingRange::Item:
            return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

// The two overloads let one visitor write either a field of the request itself or a field of its
// sizing record. The class named by the member pointer decides which.
template <typename T>
T& target(TRunRequest& request, T TRunRequest::*field) {
    return request.*field;
}
template <typename T>
T& target(TRunRequest& request, T PosSizingRec::*field) {
    return request.sizing.*field;
}

bool fillsSizing(const TRequestField& field) {
    return std::holds_alternative<qint32 PosSizingRec::*>(field) ||
           std::holds_alternative<double PosSizingRec::*>(field);
}

// Converts text as the setting's field takes it and stores it there; nullopt when it does not
// convert. The value is what the range is checked on.
std::optional<double> store(const TSettingDescriptor& setting, const QString& text,
                            TRunRequest& request) {
    return std::visit(
        [&](auto field) -> std::optional<double> {
            // A row without a field converts nothing and so reads as not convertible.
            if constexpr (std::is_same_v<decltype(field), std::monostate>) {
                return std::nullopt;
            } else {
                auto& into = target(request, field);
                using T = std::remove_reference_t<decltype(into)>;
                if constexpr (std::is_same_v<T, qint32>) {
                    qint32 n = 0;
                    if (!TNumberConversion::strToInt(text, n)) return std::nullopt;
                    into = n;
                    return n;
                } else if constexpr (std::is_same_v<T, double>) {
                    double v = 0;
                    if (!TNumberConversion::strToReal(text, v)) return std::nullopt;
                    // The double is divided by the row's divisor before it is stored, and the
                    // range is checked on the stored value: with a divisor of 100, the text "2.5"
                    // stores and checks 0.025.
                    into = v / setting.check.divisor;
                    return into;
                } else {
                    // Any other field type is an item list. The text must equal one of the row's
                    // choices exactly, because indexOf is case-sensitive. The choice's index is
                    // stored, so the second choice stores 1.
                    const qsizetype item = TSettingDescriptors::choices(setting).indexOf(text);
                    if (item < 0) return std::nullopt;
                    into = T(item);
                    return double(item);
                }
            }
        },
        setting.check.field);
}

bool refuseControl(TSettingsForm& form, QLatin1String control, const QString& shown,
                   QString* message) {
    // Abort is the default button here, unlike the empty-source message in showFailure, which has
    // none.
    form.showMessage(shown, MessageKind::Error, MsgButton::Abort, MsgButton::Abort);
    form.focusAndSelect(control);
    if (message) *message = shown;
    return false;
}

qint32 sizingModel(TSettingsForm& form) {
    static constexpr QLatin1String buttons[] = {
        Ctl::RB_Sizing_Fixed, Ctl::RB_Sizing_FixAmount, Ctl::RB_Sizing_FixAmountTrail,
        Ctl::RB_Sizing_Conservative, Ctl::RB_Sizing_PercentRisk};
    // The first checked button in this order gives the model, which is its index from 0 to 4.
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
    // -1 marks text that does not convert; a value that converts is passed on unchecked.
    return TNumberConversion::strToInt(form.controlText(edit), value) ? value : -1;
}

}  // namespace

TSourceSpec TRunSettingsReader::readSourceSpec(const TSettingsForm& form) {
    TSourceSpec source;
    // The buttons are tried in this order and the first checked one wins; with none checked, the
    // source is None.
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
    // A value is read only when its box is checked; an unchecked box leaves the TPreprocessing
    // default in place.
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
// Field::None, or any value outside the enum, gives an empty name, which showFailure takes as
// nothing to focus.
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
}  // namespace

QString TRunSettingsReader::checkSetting(const TSettingDescriptor& setting, const QString& typed,
                                         TRunRequest& request) {
    const TSettingCheck& check = setting.check;
    if (std::holds_alternative<std::monostate>(check.field)) return {};
    QString text = typed;
    // With blankIsZero, the text is trimmed and an empty result reads as "0", so a blank edit
    // passes any range that allows 0.
    if (check.blankIsZero) {
        text = text.trimmed();
        if (text.isEmpty()) text = QStringLiteral("0");
    }
    const std::optional<double> value = store(setting, text, request);
    if (value && inRange(*value, check.range)) return {};
    // outOfRange is used only when the text converted and the row has such a message. Otherwise
    // notNumber is shown, even for a converted value whose row has no outOfRange text.
    return QLatin1String(value && check.outOfRange != nullptr ? check.outOfRange : check.notNumber);
}

bool TRunSettingsReader::readRunRequest(TSettingsForm& form, TRunRequest& request,
                                        QString* message) {
    // The request is reset first so that values from an earlier read do not survive. After a
    // refusal, the fields read before it stay filled.
    request = TRunRequest{};
    bool modelRead = false;
    for (const TSettingDescriptor& setting : TSettingDescriptors::all()) {
        const TSettingCheck& check = setting.check;
        if (std::holds_alternative<std::monostate>(check.field)) continue;
        // The model is settled before its values are read.
        if (!modelRead && fillsSizing(check.field)) {
            request.sizing.Model = sizingModel(form);
            modelRead = true;
        }
        // A row whose applies test fails is neither checked nor stored and keeps its default
        // value.
        if (check.applies != nullptr && !check.applies(request)) continue;
        const QString refusal = checkSetting(setting, form.controlText(setting.control), request);
        // The first refusal ends the read; later rows, the source and the options are left at
        // their defaults.
        if (!refusal.isEmpty()) return refuseControl(form, setting.control, refusal, message);
    }
    request.source = readSourceSpec(form);
    request.preprocessing = readPreprocessing(form);
    request.plotEquityCurves = form.isChecked(Ctl::CB_EquityCurves_Enable);
    request.equityBands = form.isChecked(Ctl::CB_EquityBands_Enable);
    request.useFixedSeed = form.isChecked(Ctl::CB_UseRandomSeed);
    // A seed that does not convert becomes 0 without a message.
    if (!TNumberConversion::strToInt(form.controlText(Ctl::Edit_SeedValue), request.seedValue))
        request.seedValue = 0;
    return true;
}

bool TRunSettingsReader::readSourcePositionCount(TSettingsForm& form, TPlatformLink* platform,
                                                 qint32& count, double& sourceDays,
                                                 QString* message, QString* warning) {
    TRunFailure failure;
    // Only the data source is read from the form; no settings row is checked here.
    if (TPositionsPerTrialEstimator::countSourcePositions(readSourceSpec(form), platform, count,
                                                          sourceDays, failure, warning))
        return true;
    showFailure(form, failure);
    if (message) *message = failure.message;
    return false;
}

void TRunSettingsReader::showFailure(TSettingsForm& form, const TRunFailure& failure) {
    // The message for an empty source has no default button and moves no focus.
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
    // Done gives Ok and Refused passes its message on. Silent and Cancelled both become Unusable
    // with no message, as does any status outside the enum.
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
