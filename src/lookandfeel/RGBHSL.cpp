/*
 * Converts between RGB bytes and HSL fractions with the usual hexcone formulas; the way back
 * builds each channel from two levels, m1 and m2, placed by hue, and rounds it half to even.
 */
#include "RGBHSL.h"

#include <algorithm>
#include <cmath>

namespace {

// Nearest whole number, a half to the even neighbour, clamped to a byte.
int roundToByte(double value) {
    double whole = std::floor(value);
    const double fraction = value - whole;
    // Half to even: 2.5 stays 2 and 3.5 becomes 4, while any fraction above .5 rounds up.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int>(std::clamp(whole, 0.0, 255.0));
}

double channel(double m1, double m2, double h) {
    // The hue offsets of plus or minus a third can push h at most one unit outside 0..1, so a
    // single wrap brings it back.
    if (h < 0.0) h += 1.0;
    if (h > 1.0) h -= 1.0;
    double value;
    if (6.0 * h < 1.0) {
        value = m1 + (m2 - m1) * h * 6.0;
    } else if (2.0 * h < 1.0) {
        value = m2;
    } else if (3.0 * h < 2.0) {
        value = m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
    } else {
        value = m1;
    }
    return value * 255.0;
}

}  // namespace

THSL RGBToHSL(QRgb color) {
    const double r = qRed(color) / 255.0;
    const double g = qGreen(color) / 255.0;
    const double b = qBlue(color) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    THSL hsl;
    hsl.L = (max + min) / 2.0;
    // Greys have no hue or saturation, so both stay 0.
    if (max == min) return hsl;

    const double d = max - min;
    hsl.S = hsl.L < 0.5 ? d / (max + min) : d / (2.0 - max - min);
    if (r == max) {
        hsl.H = (g - b) / d;
    } else if (g == max) {
        hsl.H = 2.0 + (b - r) / d;
    } else {
        hsl.H = 4.0 + (r - g) / d;
    }
    hsl.H /= 6.0;
    // A red-dominant colour with blue above green gives a negative sector, which is wrapped into
    // 0..1 here.
    if (hsl.H < 0.0) hsl.H += 1.0;
    return hsl;
}

QRgb HSLToRGB(double h, double s, double l) {
    if (s == 0.0) {
        // With zero saturation, every channel is simply the lightness.
        const int grey = roundToByte(l * 255.0);
        return qRgb(grey, grey, grey);
    }
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    return qRgb(roundToByte(channel(m1, m2, h + 1.0 / 3.0)), roundToByte(channel(m1, m2, h)),
                roundToByte(channel(m1, m2, h - 1.0 / 3.0)));
}

QRgb HSLToRGB(const THSL& hsl) { return HSLToRGB(hsl.H, hsl.S, hsl.L); }
