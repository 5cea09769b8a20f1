/*
 * Derives the menu palette by converting each source colour to HSL, replacing only its lightness
 * through one of the rules below, and converting it back.
 */
#include "MenuPalette.h"

#include "RGBHSL.h"

namespace {

using Rule = double (*)(double);

QColor withLightness(const QColor& from, Rule rule, bool mirrored) {
    THSL hsl = RGBToHSL(from.rgb());
    // Mirrored applies the rule to the darkness instead: with L = 0.2 and barFrame, 1 - (0.8 *
    // 0.65) gives 0.48, where the light rule gives 0.13.
    hsl.L = mirrored ? 1.0 - rule(1.0 - hsl.L) : rule(hsl.L);
    return QColor::fromRgb(HSLToRGB(hsl));
}

double selectionFill(double l) { return l + (0.95 - l) * 0.8; }
double selectionFillClassic(double l) { return l + (0.96 - l) * 0.9; }
double barFrame(double l) { return l * 0.65; }
double barShadow(double l) { return l * 0.35; }
double separatorClassic(double l) { return l * 0.6; }
double barSelectedClassic(double l) { return l + (0.96 - l) * 0.8; }
double themedGutter(double l) { return l > 0.9 ? l * 0.92 : l; }

}  // namespace

TMenuPalette TMenuPalette::Derive(const QColor& highlight, const QColor& buttonFace,
                                  bool themesInUse, bool darkScheme) {
    TMenuPalette p;
    p.SelectionFill = withLightness(highlight, selectionFill, darkScheme);
    p.SelectionFillClassic = withLightness(highlight, selectionFillClassic, darkScheme);
    p.BarFrame = withLightness(buttonFace, barFrame, darkScheme);
    // The shadow ignores darkScheme and is always darkened from the button face's own lightness.
    p.BarShadow = withLightness(buttonFace, barShadow, false);
    p.SeparatorClassic = withLightness(buttonFace, separatorClassic, darkScheme);
    p.BarSelectedClassic = withLightness(buttonFace, barSelectedClassic, darkScheme);
    // Without themes the gutter reuses the classic selected-bar colour computed just above, so
    // that colour must be set first.
    p.Gutter =
        themesInUse ? withLightness(buttonFace, themedGutter, darkScheme) : p.BarSelectedClassic;
    return p;
}
