// The colour conversions and the menu palette derived with them.
#include <gtest/gtest.h>

#include <QColor>

#include "lookandfeel/MenuPalette.h"
#include "lookandfeel/RGBHSL.h"

namespace {

// Lightness comes as a fraction from 0 to 1, the scale of the known-colour table.
double lightnessOf(const QColor& c) { return RGBToHSL(c.rgb()).L; }

// The colour that keeps from's hue and saturation with lightness l.
QColor withLightness(const QColor& from, double l) {
    // The palette tests compare with this exact round trip, so any difference in how a channel is
    // rounded shows up as a failed equality.
    const THSL hsl = RGBToHSL(from.rgb());
    return QColor::fromRgb(HSLToRGB(hsl.H, hsl.S, l));
}

// H, S and L are fractions of 1, so hue is in turns. For 51,102,153: max 0.6 and min 0.2 give L
// 0.4 and S 0.4/0.8 = 0.5. Blue is largest, so H = (4 + (0.2 − 0.4)/0.4)/6 = 3.5/6 = 7/12.
TEST(RGBHSL, KnownColours) {
    const struct {
        QRgb rgb;
        double h, s, l;
    } cases[] = {
        {qRgb(255, 0, 0), 0.0, 1.0, 0.5},      {qRgb(0, 255, 0), 1.0 / 3, 1.0, 0.5},
        {qRgb(0, 0, 255), 2.0 / 3, 1.0, 0.5},  {qRgb(255, 0, 255), 5.0 / 6, 1.0, 0.5},
        {qRgb(0, 0, 0), 0.0, 0.0, 0.0},        {qRgb(255, 255, 255), 0.0, 0.0, 1.0},
        {qRgb(255, 153, 153), 0.0, 1.0, 0.8},  {qRgb(51, 102, 153), 7.0 / 12, 0.5, 0.4},
        {qRgb(204, 255, 153), 0.25, 1.0, 0.8},
    };
    for (const auto& c : cases) {
        const THSL hsl = RGBToHSL(c.rgb);
        EXPECT_NEAR(hsl.H, c.h, 1e-12)
            << qRed(c.rgb) << ',' << qGreen(c.rgb) << ',' << qBlue(c.rgb);
        EXPECT_NEAR(hsl.S, c.s, 1e-12)
            << qRed(c.rgb) << ',' << qGreen(c.rgb) << ',' << qBlue(c.rgb);
        EXPECT_NEAR(hsl.L, c.l, 1e-12)
            << qRed(c.rgb) << ',' << qGreen(c.rgb) << ',' << qBlue(c.rgb);
        // The reverse conversion of the exact fractions must give back the same 8-bit colour.
        EXPECT_EQ(HSLToRGB(c.h, c.s, c.l), c.rgb);
    }
}

TEST(RGBHSL, ChannelsRoundHalvesToEven) {
    // Each lightness times 255 is exactly the half given.
    const struct {
        double half;
        int expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {100.5, 100}, {101.5, 102}, {254.5, 254}};
    for (const auto& c : cases) {
        // Saturation 0 makes every channel equal lightness × 255, so the hue of 0.3 must have no
        // effect. Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        const QRgb grey = HSLToRGB(0.3, 0.0, c.half / 255.0);
        EXPECT_EQ(qRed(grey), c.expected) << c.half;
        EXPECT_EQ(qGreen(grey), c.expected) << c.half;
        EXPECT_EQ(qBlue(grey), c.expected) << c.half;
    }
}

// Steps of 17 give the 16 values 0, 17, …, 255 per channel, hence 16³ = 4096 colours. ASSERT stops
// at the first mismatch.
TEST(RGBHSL, RoundTripIsExactOnASixteenStepGrid) {
    int checked = 0;
    for (int r = 0; r <= 255; r += 17) {
        for (int g = 0; g <= 255; g += 17) {
            for (int b = 0; b <= 255; b += 17) {
                const QRgb rgb = qRgb(r, g, b);
                ASSERT_EQ(HSLToRGB(RGBToHSL(rgb)), rgb) << r << ',' << g << ',' << b;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 4096);
}

TEST(MenuPalette, LightSchemeFollowsTheLightnessTable) {
    const QColor highlight(0, 0, 255);       // lightness 0.5
    const QColor buttonFace(255, 153, 153);  // lightness 0.8
    const TMenuPalette themed = TMenuPalette::Derive(highlight, buttonFace, true, false);
    const struct {
        const char* name;
        QColor actual;
        QColor source;
        double lightness;
    } rows[] = {
        {"SelectionFill", themed.SelectionFill, highlight, 0.86},
        {"SelectionFillClassic", themed.SelectionFillClassic, highlight, 0.5 + 0.46 * 0.9},
        {"BarFrame", themed.BarFrame, buttonFace, 0.52},
        {"BarShadow", themed.BarShadow, buttonFace, 0.28},
        {"SeparatorClassic", themed.SeparatorClassic, buttonFace, 0.48},
        {"BarSelectedClassic", themed.BarSelectedClassic, buttonFace, 0.8 + 0.16 * 0.8},
        {"Gutter", themed.Gutter, buttonFace, 0.8},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.actual, withLightness(row.source, row.lightness)) << row.name;
        // Rounding to 8-bit channels can shift the achieved lightness, so the target is met only
        // within one step of 1/255.
        EXPECT_NEAR(lightnessOf(row.actual), row.lightness, 1.0 / 255) << row.name;
    }
    // A face lightness of 0.8 is not above 0.9, so the themed gutter keeps the face colour
    // unchanged.
    EXPECT_EQ(themed.Gutter, buttonFace);
}

// Under themes, only a face lighter than 0.9 is darkened, to 0.92 of its lightness (240/255 ≈
// 0.941). The classic rule instead lightens toward 0.96 and matches BarSelectedClassic.
TEST(MenuPalette, GutterDarkensOnlyAboveNinetyPercentUnderThemes) {
    const QColor highlight(51, 153, 255);
    const struct {
        const char* name;
        QColor face;
        bool themes;
        QColor expected;
    } cases[] = {
        {"above 0.9, themed", QColor(240, 240, 240), true,
         withLightness(QColor(240, 240, 240), 240.0 / 255 * 0.92)},
        {"exactly 0.9, themed", QColor(255, 204, 204), true, QColor(255, 204, 204)},
        {"below 0.9, themed", QColor(212, 208, 200), true, QColor(212, 208, 200)},
        {"above 0.9, classic", QColor(240, 240, 240), false,
         withLightness(QColor(240, 240, 240), 240.0 / 255 + (0.96 - 240.0 / 255) * 0.8)},
    };
    // This guards the boundary row: the face 255,204,204 has max 1 and min 0.8, so L is exactly
    // 0.9.
    ASSERT_DOUBLE_EQ(lightnessOf(QColor(255, 204, 204)), 0.9);
    for (const auto& c : cases) {
        const TMenuPalette p = TMenuPalette::Derive(highlight, c.face, c.themes, false);
        EXPECT_EQ(p.Gutter, c.expected) << c.name;
        if (!c.themes) {
            EXPECT_EQ(p.Gutter, p.BarSelectedClassic) << c.name;
        }
    }
}

// Both inputs have saturation 0, so every derived colour must keep equal channels in all four
// theme and dark combinations.
TEST(MenuPalette, GreyStaysGrey) {
    for (const bool themes : {true, false}) {
        for (const bool dark : {false, true}) {
            const TMenuPalette p =
                TMenuPalette::Derive(QColor(128, 128, 128), QColor(240, 240, 240), themes, dark);
            for (const QColor& c :
                 {p.SelectionFill, p.SelectionFillClassic, p.BarFrame, p.BarShadow,
                  p.SeparatorClassic, p.BarSelectedClassic, p.Gutter}) {
                EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue())
                    << c.name().toStdString() << " themes " << themes << " dark " << dark;
            }
        }
    }
}

TEST(MenuPalette, DarkSchemeMirrorsTheRulesSoSelectionStaysDark) {
    const QColor highlight(0, 0, 255);    // lightness 0.5
    const QColor buttonFace(53, 53, 53);  // a dark window colour
    const TMenuPalette light = TMenuPalette::Derive(highlight, buttonFace, true, false);
    const TMenuPalette dark = TMenuPalette::Derive(highlight, buttonFace, true, true);
    // 1 - (0.5 + 0.45 * 0.8): a faint blue behind light text, where the light rules would
    // give a near-white fill.
    EXPECT_EQ(dark.SelectionFill, withLightness(highlight, 0.14));
    // The light rule gives 0.86, which is too bright a fill behind light text; the dark value of
    // 0.14 mirrors it.
    EXPECT_GT(lightnessOf(light.SelectionFill), 0.85);
    // Frames and separators stand out lighter than the dark face; the shadow stays a shadow.
    const double face = lightnessOf(buttonFace);
    EXPECT_GT(lightnessOf(dark.BarFrame), face);
    EXPECT_GT(lightnessOf(dark.SeparatorClassic), face);
    // The shadow comes out the same in both schemes and stays darker than the dark face.
    EXPECT_EQ(dark.BarShadow, light.BarShadow);
    EXPECT_LT(lightnessOf(dark.BarShadow), face);
}

}  // namespace
