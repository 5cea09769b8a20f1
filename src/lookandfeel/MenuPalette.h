#pragma once
// The seven colours of the flat menus, each derived from a system colour (the highlight or the
// button face) by keeping its hue and saturation and giving it a new lightness L':
//
//   SelectionFill         highlight    L + (0.95 - L) * 0.8
//   SelectionFillClassic  highlight    L + (0.96 - L) * 0.9
//   BarFrame              button face  L * 0.65
//   BarShadow             button face  L * 0.35
//   SeparatorClassic      button face  L * 0.6
//   BarSelectedClassic    button face  L + (0.96 - L) * 0.8
//   Gutter                button face  themed: L * 0.92 when L is above 0.9, else L;
//                                      classic: BarSelectedClassic
//
// That table is made for a light scheme (menu text darker than the menu). In a dark scheme it
// is applied to the darkness (1 - L) of every colour but the bar shadow, so that a selection is
// a faint tint of the highlight behind light text and frames stand out from the dark menu,
// where the light rules would put light text on a near-white fill.
#include <QColor>

struct TMenuPalette {
    QColor SelectionFill;
    QColor SelectionFillClassic;
    QColor BarFrame;
    QColor BarShadow;
    QColor SeparatorClassic;
    QColor BarSelectedClassic;
    QColor Gutter;

    // themesInUse: the platform style draws themed controls (see TasXPThemeSupportTool).
    static TMenuPalette Derive(const QColor& highlight, const QColor& buttonFace, bool themesInUse,
                               bool darkScheme);

    bool operator==(const TMenuPalette&) const = default;
};
