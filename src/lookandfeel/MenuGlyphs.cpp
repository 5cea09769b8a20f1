/*
 * Builds the tick and the disc from character maps, painting each cell that is not background into
 * a transparent 9 x 9 image in the caller's colour.
 */
#include "MenuGlyphs.h"

namespace {

// '#' the mark, '+' its soft edge, '.' background.
const char* const kCheck[9] = {
    ".........",  //
    "......+#.",  //
    ".....+##.",  //
    ".+..+##+.",  //
    ".##+##+..",  //
    ".####+...",  //
    "..##+....",  //
    "...#.....",  //
    ".........",  //
};

const char* const kCircle[9] = {
    ".........",  //
    ".........",  //
    "...###...",  //
    "..#####..",  //
    "..#####..",  //
    "..#####..",  //
    "...###...",  //
    ".........",  //
    ".........",  //
};

}  // namespace

QImage MenuGlyphImage(TMenuGlyph glyph, const QColor& color) {
    // Any glyph other than Check gets the disc.
    const char* const* rows = glyph == TMenuGlyph::Check ? kCheck : kCircle;
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const char c = rows[y][x];
            if (c == '.') continue;
            QColor pixel = color;
            // '#' cells are fully opaque and '+' edge cells get alpha 128; nothing else reaches
            // this line because '.' was skipped.
            pixel.setAlpha(c == '#' ? 255 : 128);
            image.setPixelColor(x, y, pixel);
        }
    }
    return image;
}
