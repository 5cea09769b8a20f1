#include "PositionPreprocessor.h"

#include <cmath>

#include "common/NumberConversion.h"
#include "settings/SettingsForm.h"

namespace {
bool readReal(const TSettingsForm& form, const char* edit, double& value) {
    return TNumberConversion::strToReal(form.controlText(QLatin1String(edit)), value);
}

// A unit value or cost so large that a return overflows is as unusable as one out of range.
bool allFinite(const MyDoubleList& positions) {
    for (double v : positions) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}
}  // namespace

std::size_t TPositionPreprocessor::cutCount(std::size_t count, double percent) {
    // std::nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double k = std::nearbyint(static_cast<double>(count) * percent / 100);
    if (!(k > 0)) return 0;
    if (k >= static_cast<double>(count)) return count;
    return static_cast<std::size_t>(k);
}

bool TPositionPreprocessor::preprocessPositions(const TSettingsForm& form,
                                                MyDoubleList& positions) {
    if (form.isChecked(QStringLiteral("CB_PriceMultiple"))) {
        double unitValue = 0;
        if (!readReal(form, "Edit_UnitValue", unitValue) || !(unitValue > 0)) return false;
        for (double& v : positions) v *= unitValue;
        if (!allFinite(positions)) return false;
    }
    if (form.isChecked(QStringLiteral("CB_TransactionCost"))) {
        double cost = 0;
        if (!readReal(form, "Edit_UnitTransactionCost", cost)) return false;
        for (double& v : positions) v -= cost;
        if (!allFinite(positions)) return false;
    }
    if (form.isChecked(QStringLiteral("CB_CutBestWinners"))) {
        double pct = 0;
        if (!readReal(form, "Edit_CutWinnerPct", pct) || !(pct >= 0)) return false;
        positions.resize(positions.size() - cutCount(positions.size(), pct));
    }
    if (form.isChecked(QStringLiteral("CB_CutWorstLosers"))) {
        double pct = 0;
        if (!readReal(form, "Edit_CutLoserPct", pct) || !(pct >= 0)) return false;
        const std::size_t k = cutCount(positions.size(), pct);
        positions.erase(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return true;
}
