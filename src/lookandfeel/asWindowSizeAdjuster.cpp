/*
 * Scales a window and its child widgets by the part of the screen's logical dpi that Qt does not
 * apply. For each widget, the size limits are lifted, scaled and put back around a setGeometry
 * with ScaleToScreen lengths, so the old limits cannot clamp the new geometry. Children are
 * visited recursively, except inside widgets that place their own.
 */
#include "asWindowSizeAdjuster.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#include <cmath>
#include <limits>

namespace {

// A maximum at or above QWIDGETSIZE_MAX is stored as 0, meaning no limit, so the scaling below
// leaves it alone.
int Unconstrained(int length) { return length >= QWIDGETSIZE_MAX ? 0 : length; }

// Widgets that place their own children; scaling those children would be undone at once.
bool PlacesOwnChildren(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Only direct children that are not windows are returned, so dialogs parented here are skipped and
// deeper levels are reached by recursion in ScaleControl.
QList<QWidget*> ChildControls(QWidget* widget) {
    QList<QWidget*> controls;
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) controls.append(child);
    return controls;
}

}  // namespace

TasWindowSizeAdjuster::TasWindowSizeAdjuster(double ratio) : m_ratio(ratio) {}

TasWindowSizeAdjuster::TasWindowSizeAdjuster()
    : m_ratio(ScreenRatio(QGuiApplication::primaryScreen())) {}

TasWindowSizeAdjuster& TasWindowSizeAdjuster::Instance() {
    static TasWindowSizeAdjuster instance;
    return instance;
}

double TasWindowSizeAdjuster::ScreenRatio(const QScreen* screen) {
    if (!screen) return 1.0;
    // Qt divides the logical dpi by the scale factor it turns into the device pixel ratio, so
    // what is left of 96 here is the enlargement Qt does not do itself.
    const double dpi = screen->logicalDotsPerInch();
    // A logical dpi of 144 gives 1.5; a value that is not positive means no scaling.
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

int TasWindowSizeAdjuster::ScaleLength(int length, double ratio) {
    // Truncates toward zero, so 10 at ratio 1.25 gives 12; results beyond int's range saturate
    // instead of overflowing the cast.
    const double scaled = std::trunc(static_cast<double>(length) * ratio);
    if (scaled >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (scaled <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

TasWindowSizeAdjuster::FrameGrowth TasWindowSizeAdjuster::FrameCompensation(
    int clientOriginX, int clientOriginY, int windowLeft, int windowTop, int allowance) {
    // A client origin of (108, 130) with the window at (100, 100) and allowance 23 gives dy 7 and
    // dx 5, so the growth returned is 10 and 12.
    int dy = clientOriginY - windowTop - allowance;
    int dx = clientOriginX - windowLeft - 3;
    if (dy <= 0 && dx <= 0) return {};
    dy = qMax(dy, 0);
    dx = qMax(dx, 0);
    return {2 * dx, dy + dx};
}

TasWindowSizeAdjuster::Constraints TasWindowSizeAdjuster::GrowConstraints(
    const Constraints& c, const FrameGrowth& growth) {
    Constraints grown = c;
    // Only positive limits grow; 0 means unset and must stay 0.
    if (grown.maxHeight > 0) grown.maxHeight += growth.height;
    if (grown.minHeight > 0) grown.minHeight += growth.height;
    if (grown.maxWidth > 0) grown.maxWidth += growth.width;
    if (grown.minWidth > 0) grown.minWidth += growth.width;
    return grown;
}

TasWindowSizeAdjuster::Constraints TasWindowSizeAdjuster::ScaleConstraints(const Constraints& c,
                                                                           double ratio) {
    // Limits of zero or below pass unchanged, so an unset maximum stays unset.
    auto scale = [ratio](int v) { return v > 0 ? ScaleLength(v, ratio) : v; };
    return {scale(c.minWidth), scale(c.minHeight), scale(c.maxWidth), scale(c.maxHeight)};
}

TasWindowSizeAdjuster::Constraints TasWindowSizeAdjuster::TakeConstraints(QWidget* widget) {
    const Constraints c{widget->minimumWidth(), widget->minimumHeight(),
                        Unconstrained(widget->maximumWidth()),
                        Unconstrained(widget->maximumHeight())};
    // Limits are cleared before the geometry changes so that the old ones cannot clamp the scaled
    // size.
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return c;
}

void TasWindowSizeAdjuster::PutConstraints(QWidget* widget, const Constraints& c) {
    widget->setMinimumSize(c.minWidth, c.minHeight);
    widget->setMaximumSize(c.maxWidth > 0 ? c.maxWidth : QWIDGETSIZE_MAX,
                           c.maxHeight > 0 ? c.maxHeight : QWIDGETSIZE_MAX);
}

void TasWindowSizeAdjuster::AdjustWindowSize(QWidget* window, bool compensateFrame) {
    if (!window) return;
    // Qt sizes a window by its client area and draws the frame outside it, so a thicker frame
    // never eats into the designed size: the frame growth is always zero here.
    Q_UNUSED(compensateFrame);
    if (m_ratio == 1.0) return;

    // The window's scaled limits are kept in m_saved, while controls use a local copy.
    m_saved = ScaleConstraints(TakeConstraints(window), m_ratio);
    const QRect g = window->geometry();
    window->setGeometry(ScaleToScreen(g.x()), ScaleToScreen(g.y()), ScaleToScreen(g.width()),
                        ScaleToScreen(g.height()));
    PutConstraints(window, m_saved);
    for (QWidget* control : ChildControls(window)) ScaleControl(control);
}

void TasWindowSizeAdjuster::ScaleControl(QWidget* control) {
    if (!control) return;
    const Constraints scaled = ScaleConstraints(TakeConstraints(control), m_ratio);
    const QRect g = control->geometry();
    control->setGeometry(ScaleToScreen(g.x()), ScaleToScreen(g.y()), ScaleToScreen(g.width()),
                         ScaleToScreen(g.height()));
    PutConstraints(control, scaled);

    if (auto* table = qobject_cast<QTableView*>(control)) {
        for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()}) {
            QList<int> sizes;
            // Sizes are captured first, so each section is scaled once from its own size whatever
            // the default change does.
            for (int i = 0; i < header->count(); ++i) sizes.append(header->sectionSize(i));
            header->setDefaultSectionSize(ScaleToScreen(header->defaultSectionSize()));
            for (int i = 0; i < sizes.size(); ++i)
                header->resizeSection(i, ScaleToScreen(sizes[i]));
        }
    }

    // Scroll areas, combo boxes and spin boxes lay out their children themselves, so recursion
    // stops there.
    if (PlacesOwnChildren(control)) return;
    for (QWidget* child : ChildControls(control)) ScaleControl(child);
}
