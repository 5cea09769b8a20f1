/*
 * Checks the one-line status text built from a TRunOutcome for each outcome status and for both
 * decimal separators. A finished run reads "trials x positions in ms, stopped count (percent)",
 * and a source warning or a zero-contract note is put in front with "; ". A silent end is prefixed
 * with "Run ended without results: ", while a cancellation shows its message as it is.
 */
#include <gtest/gtest.h>

#include "settings/RunStatusText.h"

namespace {
// Builds a finished run with 250 positions per trial and 12.4 ms elapsed, which prints as "12 ms".
TRunOutcome done(int trials, std::size_t stopped) {
    TRunOutcome o;
    o.status = TRunOutcome::Status::Done;
    o.trials = trials;
    o.positionsPerTrial = 250;
    o.stoppedAtMinimum = stopped;
    o.elapsedMs = 12.4;
    return o;
}

TEST(RunStatusText, SaysWhatTheRunDidAndWhatWentWrong) {
    // The zero-contract flag adds its explanation ahead of the usual counts, even though nothing
    // stopped at the minimum.
    TRunOutcome zeroContracts = done(1000, 0);
    zeroContracts.noPositionChangedEquity = true;
    TRunOutcome withWarning = done(3, 1);
    withWarning.warning = QStringLiteral("Warning: 3 of 5 lines ...");
    TRunOutcome silent;
    silent.status = TRunOutcome::Status::Silent;
    silent.message = QStringLiteral("Starting capital is below minimum capital");
    TRunOutcome refused;
    refused.status = TRunOutcome::Status::Refused;
    refused.message = QStringLiteral("Trials must be integer");
    TRunOutcome cancelled;
    cancelled.status = TRunOutcome::Status::Cancelled;
    cancelled.message = QStringLiteral("Run cancelled");

    const struct {
        const char* name;
        TRunOutcome outcome;
        QChar separator;
        const char* expected;
    } cases[] = {
        {"plain", done(2000, 37), QLatin1Char('.'),
         "2000 trials x 250 positions in 12 ms, 37 stopped at the minimum capital (1.85 %)"},
        {"comma", done(2000, 37), QLatin1Char(','),
         "2000 trials x 250 positions in 12 ms, 37 stopped at the minimum capital (1,85 %)"},
        {"zero contracts", zeroContracts, QLatin1Char('.'),
         "No position changed the equity: the sizing model gave 0 contracts; 1000 trials x 250 "
         "positions in 12 ms, 0 stopped at the minimum capital (0.00 %)"},
        {"source warning first", withWarning, QLatin1Char('.'),
         "Warning: 3 of 5 lines ...; 3 trials x 250 positions in 12 ms, 1 stopped at the "
         "minimum capital (33.33 %)"},
        {"silent end", silent, QLatin1Char('.'),
         "Run ended without results: Starting capital is below minimum capital"},
        {"refused: the dialog said it", refused, QLatin1Char('.'), ""},
        {"cancelled", cancelled, QLatin1Char('.'), "Run cancelled"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRunStatusText::of(c.outcome, c.separator), QLatin1String(c.expected)) << c.name;
}
}  // namespace
