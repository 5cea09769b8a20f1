/*
 * Writes a QImage into memory as a single-frame GIF using giflib. The picture is converted to
 * 32-bit RGB, and each pixel is mapped to the nearest of the 20 palette colours through a small
 * direct-mapped cache. Rows go out one at a time through a write callback that appends to a
 * QByteArray. Any failure becomes a giflib error string and a false return, and the caller's
 * buffer is replaced only after the file has closed without error.
 */
#include "ui/charts/GifEncoder.h"

#include <gif_lib.h>

#include <climits>
#include <vector>

namespace {
// The 20 static colours of the system palette: the first ten and the last ten entries.
constexpr std::array<QRgb, TGifEncoder::PaletteSize> kSystemPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192),
    qRgb(192, 220, 192), qRgb(166, 202, 240), qRgb(255, 251, 240), qRgb(160, 160, 164),
    qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255)};

// A GIF colour table holds a power of two entries; the ones past the palette are never used.
constexpr int kColorTableSize = 32;
constexpr int kMaxSide = 65535;

// This is giflib's write callback. UserData is the QByteArray handed to EGifOpen, and returning
// size reports every byte as written.
int appendToBuffer(GifFileType* gif, const GifByteType* data, int size) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size);
    return size;
}

// Lets each failure path set the optional reason and return false in a single statement.
bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// Charts hold few distinct colours: remembering recent answers saves most palette searches.
class NearestCache {
  public:
    // 0xFFFFFFFF can never match a key, because index() clears the top byte of every colour, so
    // each slot starts empty.
    NearestCache() { m_keys.fill(0xFFFFFFFFu); }
    GifPixelType index(QRgb color) {
        color &= 0x00FFFFFFu;
        // Folds the 24-bit colour into 12 bits: for white, 0xFFFFFF ^ 0x1FFF ^ 0x1F gives slot 31.
        // Each slot holds one colour, so a colour landing on a taken slot replaces it and is
        // searched again next time.
        const std::size_t slot = (color ^ (color >> 11) ^ (color >> 19)) & (kSlots - 1);
        if (m_keys[slot] != color) {
            m_keys[slot] = color;
            m_values[slot] = static_cast<GifPixelType>(TGifEncoder::nearestIndex(color));
        }
        return m_values[slot];
    }

  private:
    static constexpr std::size_t kSlots = 4096;
    std::array<QRgb, kSlots> m_keys{};
    std::array<GifPixelType, kSlots> m_values{};
};
}  // namespace

const std::array<QRgb, TGifEncoder::PaletteSize>& TGifEncoder::systemPalette() {
    return kSystemPalette;
}

int TGifEncoder::nearestIndex(QRgb color) {
    int best = 0;
    int bestDistance = INT_MAX;
    // A linear search over all 20 entries. The strict < keeps the earlier entry on a tie, and the
    // largest squared distance, 3 × 255², fits easily in an int.
    for (int i = 0; i < PaletteSize; ++i) {
        const QRgb p = kSystemPalette[static_cast<std::size_t>(i)];
        const int dr = qRed(color) - qRed(p);
        const int dg = qGreen(color) - qGreen(p);
        const int db = qBlue(color) - qBlue(p);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool TGifEncoder::encode(const QImage& image, QByteArray& out, QString* error) {
    const int width = image.width();
    const int height = image.height();
    if (image.isNull() || width <= 0 || height <= 0)
        return fail(error, QStringLiteral("empty picture"));
    if (width > kMaxSide || height > kMaxSide)
        return fail(error, QStringLiteral("picture too large for GIF"));
    // Format_RGB32 lets each scan line below be read as QRgb values, whatever the source format
    // was.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);

    QByteArray bytes;
    int code = 0;
    // bytes collects the output through appendToBuffer; out is not touched until every step has
    // succeeded.
    GifFileType* gif = EGifOpen(&bytes, appendToBuffer, &code);
    if (gif == nullptr) return fail(error, QString::fromLatin1(GifErrorString(code)));

    // Entries from PaletteSize up to 31 are filled with black only to complete the table;
    // nearestIndex never returns them.
    ColorMapObject* map = GifMakeMapObject(kColorTableSize, nullptr);
    bool ok = map != nullptr;
    if (ok) {
        for (int i = 0; i < kColorTableSize; ++i) {
            const QRgb c = i < PaletteSize ? kSystemPalette[static_cast<std::size_t>(i)] : 0;
            map->Colors[i] = {static_cast<GifByteType>(qRed(c)),
                              static_cast<GifByteType>(qGreen(c)),
                              static_cast<GifByteType>(qBlue(c))};
        }
        // The screen descriptor keeps its own copy of the colour table.
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        GifFreeMapObject(map);
    }
    if (ok) {
        NearestCache cache;
        // One reused row of palette indices. The loop stops at the first row giflib refuses.
        std::vector<GifPixelType> line(static_cast<std::size_t>(width));
        for (int y = 0; y < height && ok; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < width; ++x) line[static_cast<std::size_t>(x)] = cache.index(row[x]);
            ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
        }
    }
    // The error code must be read before closing, because EGifCloseFile frees gif.
    if (!ok) code = gif->Error;
    int closeCode = 0;
    // Closing writes the trailer and frees the encoder, whether or not the picture went out.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) return fail(error, QString::fromLatin1(GifErrorString(code)));
    out = std::move(bytes);
    return true;
}
