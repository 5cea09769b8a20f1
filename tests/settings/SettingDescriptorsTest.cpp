// The settings table against itself: names and keys, defaults against the row's own check, the
// checks' messages, the fields they fill, and every key through a setting file.
#include <gtest/gtest.h>

#include <QSet>
#include <variant>

#include "settings/ControlNames.h"
#include "settings/FormDefaults.h"
#include "settings/FormRules.h"
#include "settings/KeyValueText.h"
#include "settings/MapSettingsForm.h"
#include "settings/RunSettingsReader.h"
#include "settings/SettingDescriptors.h"
#include "settings/SettingFile.h"
#include "settings/SettingsSweep.h"

namespace {

bool isEdit(const TSettingDescriptor& s) { return s.controlKind == ControlKind::Edit; }
bool isChecked(const TSettingDescriptor& s) {
    return !std::holds_alternative<std::monostate>(s.check.field);
}

// A request in which every row's check applies (the block length's only after Blocks).
TRunRequest requestFor(const TSettingDescriptor& s) {
    TRunRequest request;
    request.resampling = TResampling::Blocks;
    EXPECT_TRUE(s.check.applies == nullptr || s.check.applies(request)) << s.key;
    return request;
}

TEST(SettingDescriptors, NamesKeysAndKindsAgree) {
    QSet<QString> controls, keys;
    for (const TSettingDescriptor& s : TSettingDescriptors::all()) {
        controls.insert(s.control);
        keys.insert(QString::fromLatin1(s.key).toLower());
        EXPECT_EQ(TSettingDescriptors::byControl(s.control), &s) << s.key;
        EXPECT_EQ(TSettingDescriptors::byKey(QString::fromLatin1(s.key).toUpper()), &s) << s.key;
        const bool flag = s.kind == SettingKind::Flag;
        const bool box =
            s.controlKind == ControlKind::CheckBox || s.controlKind == ControlKind::RadioButton;
        EXPECT_EQ(flag, box) << s.key;
        EXPECT_EQ(s.kind == SettingKind::Choice, s.controlKind == ControlKind::Choice) << s.key;
        EXPECT_EQ(!flag && s.kind != SettingKind::Choice, isEdit(s)) << s.key;
        EXPECT_EQ(s.controlKind == ControlKind::Choice, s.choices != nullptr) << s.key;
        // A flag's file default is "T" or nothing, and a box has a caption.
        if (flag) {
            EXPECT_TRUE(QByteArray(s.defaultValue) == "" || QByteArray(s.defaultValue) == "T");
            EXPECT_FALSE(QByteArray(s.windowText).isEmpty()) << s.key;
        }
        const QString tip = QString::fromUtf8(s.tooltip);
        EXPECT_TRUE(tip.endsWith(QLatin1Char('.')) && !tip.contains(QStringLiteral(". "))) << s.key;
        // Only a checked setting may carry messages, and then at least the first.
        EXPECT_EQ(isChecked(s), s.check.notNumber != nullptr) << s.key;
        // A sweep types numbers into edits.
        if (s.sweepable) {
            EXPECT_TRUE(isEdit(s) && (s.kind != SettingKind::Name || isChecked(s))) << s.key;
        }
    }
    EXPECT_EQ(std::size_t(controls.size()), TSettingDescriptors::all().size());
    EXPECT_EQ(std::size_t(keys.size()), TSettingDescriptors::all().size());
    EXPECT_EQ(TSettingDescriptors::byKey(u"Trade"), nullptr);
    EXPECT_EQ(TSettingDescriptors::byControl(Ctl::Label_BlockLength), nullptr);
    // The window's own controls: every setting, and nothing else but labels and buttons.
    for (const TControlDefault& d : TFormDefaults::controls()) {
        const TSettingDescriptor* s = TSettingDescriptors::byControl(QLatin1String(d.name));
        EXPECT_EQ(s == nullptr, d.kind == ControlKind::Label || d.kind == ControlKind::Button)
            << d.name.data();
    }
}

TEST(SettingDescriptors, BothDefaultsPassTheRowsOwnCheck) {
    int checked = 0;
    for (const TSettingDescriptor& s : TSettingDescriptors::all()) {
        if (!isChecked(s)) continue;
        ++checked;
        for (const char* text : {s.windowText, s.defaultValue}) {
            TRunRequest request = requestFor(s);
            EXPECT_EQ(TRunSettingsReader::checkSetting(s, QString::fromLatin1(text), request),
                      QString())
                << s.key << " = \"" << text << '"';
        }
        if (s.controlKind == ControlKind::Choice) {
            for (const QString& item : TSettingDescriptors::choices(s)) {
                TRunRequest request;
                EXPECT_EQ(TRunSettingsReader::checkSetting(s, item, request), QString()) << s.key;
            }
        }
    }
    EXPECT_GT(checked, 20);
    // The items are in the order of TResampling.
    const TSettingDescriptor* resampling = TSettingDescriptors::byControl(Ctl::Combo_Resampling);
    ASSERT_NE(resampling, nullptr);
    TRunRequest request;
    EXPECT_EQ(TRunSettingsReader::checkSetting(*resampling, QStringLiteral("Blocks"), request),
              QString());
    EXPECT_EQ(request.resampling, TResampling::Blocks);
}

// Every checked row refuses a text that does not convert with its first message, and a value
// out of its range with its second (or the first when it has one message).
TEST(SettingDescriptors, ChecksRefuseWithTheirOwnMessages) {
    for (const TSettingDescriptor& s : TSettingDescriptors::all()) {
        if (!isChecked(s)) continue;
        TRunRequest request = requestFor(s);
        EXPECT_EQ(TRunSettingsReader::checkSetting(s, QStringLiteral("x1"), request),
                  QLatin1String(s.check.notNumber))
            << s.key;
        if (s.check.range == SettingRange::Item) continue;
        const QString outOfRange =
            QLatin1String(s.check.outOfRange != nullptr ? s.check.outOfRange : s.check.notNumber);
        EXPECT_EQ(TRunSettingsReader::checkSetting(s, QStringLiteral("-1"), request), outOfRange)
            << s.key;
    }
}

// Each checked row fills a field of its own: typing 7 into every checked control lands in as
// many distinct fields (the percentage as 0.07).
TEST(SettingDescriptors, EachCheckFillsAFieldOfItsOwn) {
    QList<TRequestField> fields;
    for (const TSettingDescriptor& s : TSettingDescriptors::all()) {
        if (!isChecked(s)) continue;
        EXPECT_FALSE(fields.contains(s.check.field)) << s.key;
        fields.append(s.check.field);
    }
    TMapSettingsForm form;
    form.setControlText(Ctl::Combo_Resampling, QStringLiteral("Blocks"));
    for (const TSettingDescriptor& s : TSettingDescriptors::all()) {
        if (isChecked(s) && isEdit(s)) form.setControlText(s.control, QStringLiteral("7"));
    }
    TRunRequest request;
    ASSERT_TRUE(TRunSettingsReader::readRunRequest(form, request));
    EXPECT_EQ(request.positionsPerTrial, 7);
    EXPECT_EQ(request.trials, 7);
    EXPECT_EQ(request.startingCapital, 7);
    EXPECT_EQ(request.minimumCapital, 7);
    EXPECT_EQ(request.blockLength, 7);
    EXPECT_EQ(request.threads, 7);
    const PosSizingRec& z = request.sizing;
    for (double v :
         {z.FixedContracts, z.FixedAmountIncMargin, z.FixedAmountDecMargin,
          z.FixedAmountTrailIncMargin, z.FixedAmountTrailDecMargin, z.FixedAmountTrailValue,
          z.ConservativeMargin, z.ConservativeMaxDD, z.PercentRiskMargin, z.PercentRiskWorstLoss})
        EXPECT_EQ(v, 7);
    for (qint32 n : {z.FixedAmountMaxContracts, z.FixedAmountTrailMaxContracts,
                     z.ConservativeMaxContracts, z.PercentRiskMaxContracts})
        EXPECT_EQ(n, 7);
    EXPECT_DOUBLE_EQ(z.PercentRiskRiskFraction, 0.07);
}

// A value other than the window's start, for each kind of row.
QString otherValue(const TSettingDescriptor& s) {
    if (s.controlKind == ControlKind::Choice) return TSettingDescriptors::choices(s).last();
    return QStringLiteral("9") + QLatin1String(s.key).left(3);
}

TEST(SettingDescriptors, EveryKeyRoundTripsThroughASettingFile) {
    for (const TSettingDescriptor& s : TSettingDescriptors::all()) {
        TMapSettingsForm form;
        const bool flag = s.kind == SettingKind::Flag;
        if (flag)
            TFormRules::setFlag(form, s.control, !s.windowChecked);
        else
            form.setControlText(s.control, otherValue(s));
        TKeyValueText entries;
        entries.parse(TSettingFile::toEntries(form).toBytes());
        ASSERT_TRUE(entries.contains(QString::fromLatin1(s.key))) << s.key;
        TMapSettingsForm back;
        TSettingFile::applyEntries(back, entries);
        if (flag)
            EXPECT_EQ(back.isChecked(s.control), !s.windowChecked) << s.key;
        else
            EXPECT_EQ(back.controlText(s.control), otherValue(s)) << s.key;
    }
}

TEST(SettingDescriptors, TheSweepVariesNumbersButNotTheSeed) {
    EXPECT_TRUE(TSettingsSweep::isSweepable(QStringLiteral("sizing_percentrisk_riskpct")));
    EXPECT_TRUE(TSettingsSweep::isSweepable(QStringLiteral("Options_Resampling_BlockLength")));
    EXPECT_TRUE(TSettingsSweep::isSweepable(QStringLiteral("DataSource_Static_Win")));
    for (const char* key : {"Options_RandSeed_Value", "Options_RandSeed_Enabled",
                            "Options_Resampling", "DataSource_TextFile_Filename", "Trade"})
        EXPECT_FALSE(TSettingsSweep::isSweepable(QLatin1String(key))) << key;
}

}  // namespace
