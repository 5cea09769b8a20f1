// The map form holds the settings controls and their labels and buttons, and refuses any other
// name loudly, so that a misspelt name in a test fails it instead of reading empty.
#include <gtest/gtest.h>

#include "settings/ControlNames.h"
#include "settings/MapSettingsForm.h"

TEST(MapSettingsForm, RefusesANameItDoesNotHold) {
    TMapSettingsForm form;
    EXPECT_EQ(form.controlText(Ctl::Label_BlockLength), QStringLiteral("Mean Block Length"));
    EXPECT_TRUE(form.isChecked(Ctl::RB_Sizing_Fixed));
#ifdef NDEBUG
    GTEST_SKIP() << "the refusal is an assertion";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(form.setControlText(QStringLiteral("Edit_Trade"), QStringLiteral("1")),
                 "no settings control is named \"Edit_Trade\"");
    EXPECT_DEATH(static_cast<void>(form.isChecked(QStringLiteral("RB_Sizing_fixed"))),
                 "RB_Sizing_fixed");
    EXPECT_DEATH(form.focusAndSelect(Ctl::Label_SummarySeed), "Label_SummarySeed");
#endif
}
