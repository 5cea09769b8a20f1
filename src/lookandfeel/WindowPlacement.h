#pragma once
// Where a restored window may go: the bounds a user's "Startup.ini" asks for, fitted to the
// screens there are now, so that a hand-edited or stale file (a screen since unplugged, sizes
// of 100000) cannot open the window off every screen or larger than any.
#include <QList>
#include <QRect>
#include <QSize>

class TWindowPlacement {
  public:
    // The screen the wanted bounds overlap most (the first, the primary, when they overlap
    // none); the size held between minimum and that screen's size; the position moved so the
    // window lies within the screen. A minimum larger than the screen keeps the minimum and
    // the screen's top left corner. No screens: the wanted bounds, size raised to the minimum.
    static QRect fit(const QRect& wanted, const QSize& minimum, const QList<QRect>& screens);
};
