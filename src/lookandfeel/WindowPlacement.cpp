/*
 * Fits saved window bounds to the current screens: the wanted size is raised to the minimum, the
 * screen it overlaps most is chosen, then the size and position are clamped into that screen.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace {
qint64 area(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// Keeps [start, start + length) inside [low, low + span), preferring the low edge when the
// length is larger than the span.
int clampStart(int start, int length, int low, int span) {
    if (length >= span) return low;
    return std::clamp(start, low, low + span - length);
}
}  // namespace

QRect TWindowPlacement::fit(const QRect& wanted, const QSize& minimum,
                            const QList<QRect>& screens) {
    QSize size = wanted.size().expandedTo(minimum);
    if (screens.isEmpty()) return QRect(wanted.topLeft(), size);

    QRect screen = screens.front();
    qint64 best = 0;
    for (const QRect& s : screens) {
        const qint64 overlap = area(s.intersected(QRect(wanted.topLeft(), size)));
        if (overlap > best) {
            best = overlap;
            screen = s;
        }
    }
    // Raising to the minimum after bounding by the screen lets the minimum win, and clampStart
    // then pins such a window to the screen's left or top edge.
    size = size.boundedTo(screen.size()).expandedTo(minimum);
    return QRect(clampStart(wanted.x(), size.width(), screen.x(), screen.width()),
                 clampStart(wanted.y(), size.height(), screen.y(), screen.height()), size.width(),
                 size.height());
}
