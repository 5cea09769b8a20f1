// The strict conversions of the platform's answers.
#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>
#include <limits>

#include "platformlink/AutomationValue.h"

namespace {

struct NumberCase {
    QVariant value;
    bool intOk;
    qint32 intValue;
    bool doubleOk;
    double doubleValue;
};

TEST(AutomationValueTest, NumbersConvertOnlyWhenTheyFit) {
    const NumberCase cases[] = {
        {qint32(-7), true, -7, true, -7},
        {QVariant::fromValue(QDBusVariant(qint32(12))), true, 12, true, 12},
        {uint(4000000000u), false, 0, true, 4e9},
        {qlonglong(1) << 31, false, 0, true, 2147483648.0},
        {qulonglong(std::numeric_limits<qulonglong>::max()), false, 0, true, 1.8446744073709552e19},
        {3.0, true, 3, true, 3},
        {2.5, false, 0, true, 2.5},
        {std::numeric_limits<double>::quiet_NaN(), false, 0, false, 0},
        {-std::numeric_limits<double>::infinity(), false, 0, false, 0},
        {QStringLiteral(" 17.25 "), false, 0, true, 17.25},
        {QStringLiteral("42"), true, 42, true, 42},
        {QStringLiteral("1,5"), false, 0, false, 0},
        {QStringLiteral("abc"), false, 0, false, 0},
        {QStringLiteral("inf"), false, 0, false, 0},
        {QStringLiteral(""), false, 0, false, 0},
        {QStringList{"1"}, false, 0, false, 0},
        {true, false, 0, false, 0},
        {QVariant(), false, 0, false, 0},
    };
    for (const NumberCase& c : cases) {
        // Seeded with -99 so that a failed conversion can be seen to leave the output untouched.
        qint32 i = -99;
        double d = -99;
        EXPECT_EQ(TAutomationValue::toInt32(c.value, i), c.intOk)
            << c.value.toString().toStdString();
        EXPECT_EQ(i, c.intOk ? c.intValue : -99) << c.value.toString().toStdString();
        EXPECT_EQ(TAutomationValue::toDouble(c.value, d), c.doubleOk)
            << c.value.toString().toStdString();
        EXPECT_EQ(d, c.doubleOk ? c.doubleValue : -99) << c.value.toString().toStdString();
    }
}

TEST(AutomationValueTest, StringsAndObjectPaths) {
    // Starts as "kept" so the failing calls below can be seen not to overwrite it.
    QString s = QStringLiteral("kept");
    EXPECT_TRUE(TAutomationValue::toString(QStringLiteral("ES 5 min"), s));
    EXPECT_EQ(s, "ES 5 min");
    EXPECT_TRUE(TAutomationValue::toString(qint32(-3), s));
    EXPECT_EQ(s, "-3");
    // The double 0.1 becomes the short text "0.1".
    EXPECT_TRUE(TAutomationValue::toString(0.1, s));
    EXPECT_EQ(s, "0.1");
    s = QStringLiteral("kept");
    // A one-element string list is not a string, and a path is not a name.
    EXPECT_FALSE(TAutomationValue::toString(QStringList{"ES"}, s));
    EXPECT_FALSE(TAutomationValue::toString(QVariant::fromValue(QDBusObjectPath("/a")), s));
    EXPECT_EQ(s, "kept");

    QString path = QStringLiteral("kept");
    EXPECT_TRUE(TAutomationValue::toObjectPath(QVariant::fromValue(QDBusObjectPath("/a/b")), path));
    EXPECT_EQ(path, "/a/b");
    EXPECT_TRUE(TAutomationValue::toObjectPath(QVariant::fromValue(QDBusObjectPath("/")), path));
    // The root path "/" is reported as an empty string.
    EXPECT_EQ(path, "");
    path = QStringLiteral("kept");
    // A plain string holding a path is refused; only a real QDBusObjectPath converts.
    EXPECT_FALSE(TAutomationValue::toObjectPath(QStringLiteral("/a/b"), path));
    EXPECT_EQ(path, "kept");
}

}  // namespace
