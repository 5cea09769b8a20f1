/*
 * Checks the position pre-processing a run applies, using settings read from a TMapSettingsForm by
 * TRunSettingsReader. Entries are first scaled by the unit value, then the transaction cost is
 * taken off, then the best winners and worst losers are cut. Each step runs only when its box is
 * checked. Cut counts round half to even. An unusable value makes the call return false without a
 * message, and the steps already applied stay applied.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/PositionPreprocessor.h"
#include "settings/ControlNames.h"
#include "settings/FormRules.h"
#include "settings/MapSettingsForm.h"
#include "settings/RunSettingsReader.h"
#include "support/ControlNamePrint.h"
#include "support/LocalText.h"

namespace {
// The pre-processing the form asks for, applied as a run applies it.
bool preprocess(const TMapSettingsForm& form, MyDoubleList& list) {
    return TPositionPreprocessor::preprocessPositions(TRunSettingsReader::readPreprocessing(form),
                                                      list);
}

MyDoubleList ramp(int n) {
    MyDoubleList list(static_cast<std::size_t>(n));
    // Fills the list with 1, 2, …, n in ascending order. The list left after a cut can then be
    // described by the index of its first entry and its length.
    std::iota(list.begin(), list.end(), 1.0);
    return list;
}

// Checks the box through TFormRules and types the value through localText.
void enable(TMapSettingsForm& form, QLatin1String box, QLatin1String edit, const char* text) {
    TFormRules::setFlag(form, box, true);
    form.setControlText(edit, localText(text));
}

TEST(PositionPreprocessor, UnitValueThenCost) {
    TMapSettingsForm form;
    enable(form, Ctl::CB_PriceMultiple, Ctl::Edit_UnitValue, "2");
    enable(form, Ctl::CB_TransactionCost, Ctl::Edit_UnitTransactionCost, "5");
    MyDoubleList list = {-10, 0, 100};
    ASSERT_TRUE(preprocess(form, list));
    // Traced: -10×2-5 = -25, 0×2-5 = -5 and 100×2-5 = 195. Each entry is scaled first, then the
    // cost is taken off.
    EXPECT_EQ(list, (MyDoubleList{-25, -5, 195}));

    // A negative cost is taken as typed.
    form.setControlText(Ctl::Edit_UnitTransactionCost, localText("-1.5"));
    list = {1};
    ASSERT_TRUE(preprocess(form, list));
    // Traced: 1×2-(-1.5) = 3.5, so a negative cost adds to every entry.
    EXPECT_EQ(list, (MyDoubleList{3.5}));
}

TEST(PositionPreprocessor, StepsRunOnlyWhenChecked) {
    TMapSettingsForm form;  // every box unchecked, every edit holding its default
    MyDoubleList list = ramp(200);
    ASSERT_TRUE(preprocess(form, list));
    EXPECT_EQ(list, ramp(200));
}

TEST(PositionPreprocessor, CutsRoundHalfToEven) {
    struct Case {
        int count;
        const char* winnerPct;  // nullptr: step off
        const char* loserPct;
        std::size_t first;  // index into ramp(count) of the first entry left
        std::size_t left;
    };
    // Winners are cut from the top of the sorted ramp and losers from the bottom. With 10 % each
    // on 100 entries, the 10 largest go first; then 10 % of the 90 left, 9 entries, go from the
    // bottom. That leaves 81 entries starting at index 9.
    const Case cases[] = {
        {50, "1", nullptr, 0, 50},    // 0.5 rounds to 0
        {150, "1", nullptr, 0, 148},  // 1.5 rounds to 2
        {250, "1", nullptr, 0, 248},  // 2.5 rounds to 2
        {150, nullptr, "1", 2, 148},  // the smallest go
        {100, "10", "10", 9, 81},     // 10 of 100, then 9 of the 90 left
        {100, "0", "0", 0, 100},       {100, "100", nullptr, 0, 0},
        {100, "250", nullptr, 0, 0},  // above 100 % empties the list
        {100, nullptr, "1e300", 0, 0},
    };
    for (const Case& c : cases) {
        TMapSettingsForm form;
        if (c.winnerPct) enable(form, Ctl::CB_CutBestWinners, Ctl::Edit_CutWinnerPct, c.winnerPct);
        if (c.loserPct) enable(form, Ctl::CB_CutWorstLosers, Ctl::Edit_CutLoserPct, c.loserPct);
        MyDoubleList list = ramp(c.count);
        // Every cut in these cases is usable, even 250 % and 1e300 %, which just empty the list.
        ASSERT_TRUE(preprocess(form, list)) << c.count;
        const MyDoubleList all = ramp(c.count);
        const MyDoubleList expected(all.begin() + static_cast<std::ptrdiff_t>(c.first),
                                    all.begin() + static_cast<std::ptrdiff_t>(c.first + c.left));
        EXPECT_EQ(list, expected) << c.count << " cut " << (c.winnerPct ? c.winnerPct : "-") << '/'
                                  << (c.loserPct ? c.loserPct : "-");
    }
}

TEST(PositionPreprocessor, UnusableValuesStopWithoutMessage) {
    struct Case {
        QLatin1String box;
        QLatin1String edit;
        const char* text;
    };
    const Case cases[] = {
        {Ctl::CB_PriceMultiple, Ctl::Edit_UnitValue, "-2"},
        {Ctl::CB_PriceMultiple, Ctl::Edit_UnitValue, "0"},
        {Ctl::CB_PriceMultiple, Ctl::Edit_UnitValue, "1e308"},  // the returns would overflow
        {Ctl::CB_TransactionCost, Ctl::Edit_UnitTransactionCost, "five"},
        {Ctl::CB_CutBestWinners, Ctl::Edit_CutWinnerPct, "-1"},
        {Ctl::CB_CutWorstLosers, Ctl::Edit_CutLoserPct, ""},
    };
    for (const Case& c : cases) {
        TMapSettingsForm form;
        enable(form, c.box, c.edit, c.text);
        MyDoubleList list = {-3e2, 1, 1e2};
        EXPECT_FALSE(preprocess(form, list)) << c.edit << c.text;
        // A refusal here adds nothing to the form's messages.
        EXPECT_TRUE(form.messages().isEmpty());
    }

    // The steps before the failing one stay applied.
    TMapSettingsForm form;
    enable(form, Ctl::CB_PriceMultiple, Ctl::Edit_UnitValue, "3");
    enable(form, Ctl::CB_CutBestWinners, Ctl::Edit_CutWinnerPct, "x");
    MyDoubleList list = {1, 2};
    EXPECT_FALSE(preprocess(form, list));
    // Scaling by 3 turns {1, 2} into {3, 6} before the cut percentage "x" fails, and the list
    // keeps that result.
    EXPECT_EQ(list, (MyDoubleList{3, 6}));
}
}  // namespace
