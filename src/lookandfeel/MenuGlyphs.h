#pragma once
// The two 9 x 9 pictures a checked menu item shows when it has no icon of its own: a tick and,
// for an item of an exclusive group, a disc. Stored with the program as two-tone pictures and
// handed out in the colour asked for, on a transparent background.
#include <QColor>
#include <QImage>

enum class TMenuGlyph { Check, Circle };

// A 9 x 9 ARGB picture: the mark in color, its grey edge pixels in color at half opacity.
QImage MenuGlyphImage(TMenuGlyph glyph, const QColor& color);
