#pragma once
// GIF pictures in the system's fixed 20-colour palette: each pixel becomes the nearest palette
// colour (least squared RGB distance, the earlier entry on a tie), with no dithering. Encodes
// into memory; a failure comes back as false with the reason, and out is then left unchanged.
#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>
#include <array>

class TGifEncoder {
  public:
    static constexpr int PaletteSize = 20;
    static const std::array<QRgb, PaletteSize>& systemPalette();
    static int nearestIndex(QRgb color);  // into systemPalette(); alpha is ignored

    // False for an empty picture or one wider or taller than 65535 pixels.
    static bool encode(const QImage& image, QByteArray& out, QString* error = nullptr);
};
