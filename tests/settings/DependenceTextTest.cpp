// The dependence diagnostics and the resampling mode in words, in both notations.
#include <gtest/gtest.h>

#include "settings/DependenceText.h"

namespace {

TEST(DependenceText, MeasuresAndModesInBothNotations) {
    TDependence d;
    d.lag1Autocorrelation = -0.0002;  // rounds to zero: no "-0.000"
    // A band of 0.1386 is shown as -0.139 to 0.139 at three decimals, and the lag-1 value of 0.000
    // lies inside it.
    d.band = 0.1386;
    d.runs = 120;
    d.expectedRuns = 100.5;
    d.z = 3.126;
    // A p of 0.0004 is shown as "p < 0.001", not as its value.
    d.p = 0.0004;
    d.blockLength = 4.5;
    // The two notations differ only in the decimal separator. Minus signs, spaces and words are
    // the same in both.
    const struct {
        QChar separator;
        QStringList measures;
        const char* blocks;
    } cases[] = {
        {QLatin1Char('.'),
         {"Lag-1 autocorrelation: 0.000 (inside its 95 % band of -0.139 to 0.139)",
          "Runs test of wins and losses: 120 runs, 100.50 expected, Z = 3.13, p < 0.001",
          "Automatic mean block length: 4.50 positions"},
         "Resampling: Blocks, mean block length 2.25"},
        {QLatin1Char(','),
         {"Lag-1 autocorrelation: 0,000 (inside its 95 % band of -0,139 to 0,139)",
          "Runs test of wins and losses: 120 runs, 100,50 expected, Z = 3,13, p < 0,001",
          "Automatic mean block length: 4,50 positions"},
         "Resampling: Blocks, mean block length 2,25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TDependenceText::measures(d, c.separator), c.measures);
        // Blocks mode shows the length passed in, 2.25, not the automatic 4.5 held in d.
        // explainedResampling adds no words for Blocks.
        EXPECT_EQ(TDependenceText::resampling(TResampling::Blocks, 2.25, c.separator), c.blocks);
        EXPECT_EQ(TDependenceText::explainedResampling(TResampling::Blocks, 2.25, c.separator),
                  c.blocks);
        // The other modes have no block length: the one given is not shown.
        EXPECT_EQ(TDependenceText::resampling(TResampling::Shuffle, 2.25, c.separator),
                  "Resampling: Shuffle");
        EXPECT_EQ(TDependenceText::explainedResampling(TResampling::Replacement, 2.25, c.separator),
                  "Resampling: Replacement (independent draws)");
    }
    // Without dependence measures, the list holds only the noOrder text.
    EXPECT_EQ(TDependenceText::measures(std::nullopt, QLatin1Char(',')),
              QStringList{TDependenceText::noOrder()});
}

}  // namespace
