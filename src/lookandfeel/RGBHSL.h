#pragma once
// Conversions between a colour's red, green and blue bytes and its hue, saturation and
// lightness, each of the three a fraction from 0 to 1. Bytes come back rounded to the nearest
// whole number, a half to the even neighbour. Nothing here fails: values outside 0..1 are
// taken as they come and the bytes are clamped to 0..255.
#include <QRgb>

struct THSL {
    double H = 0.0;
    double S = 0.0;
    double L = 0.0;
};

// Alpha is ignored.
THSL RGBToHSL(QRgb color);
// An opaque colour.
QRgb HSLToRGB(double h, double s, double l);
QRgb HSLToRGB(const THSL& hsl);
