/*
 * Adds hover readouts, wheel zoom, dragging, legend toggling and data export to a QCustomPlot
 * through an event filter installed by a child object, which attach reuses when one already
 * exists. Mouse moves go through hitAt, which finds the plotted point nearest the cursor, then
 * readout, which words it by chart style, then hover, which draws the crosshair on its own
 * buffered layer and shows the text as a tool tip. The first user zoom or drag stores the axis
 * ranges as home; a range the program sets replaces that home, and restoreRange returns to it.
 * writeData hands series out one at a time, either to clipboard text or to a CSV file.
 */
#include "ui/charts/ChartInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/SafeFile.h"
#include "settings/ResultText.h"
#include "ui/charts/ChartGeometry.h"
#include "ui/charts/EquityCurveSet.h"
#include "ui/charts/ResultChart.h"

namespace {
// How near (in pixels) the cursor must come to a curve for the readout to name it.
constexpr double kTolerance = 10.0;
// One wheel notch shrinks the ranges to this share.
constexpr double kZoomStep = 0.85;

// Fifteen significant digits keep a double nearly exact, and this C-locale format never puts a
// comma in a number, so CSV rows need no quoting for their numbers.
QString number(double v) { return QString::number(v, 'g', 15); }
}  // namespace

TChartInteraction::TChartInteraction(QCustomPlot* plot) : QObject(plot), m_plot(plot) {
    // of looks for this object among the plot's children by this exact name, so the two must stay
    // equal.
    setObjectName(QStringLiteral("ChartInteraction"));
    // Only a TResultChart names its kind; any other plot keeps m_style's initial value.
    if (const auto* chart = qobject_cast<const TResultChart*>(plot)) {
        switch (chart->kind()) {
            case TResultChart::Kind::Percentile:
                m_style = Style::Percentile;
                break;
            case TResultChart::Kind::EquityCurves:
                m_style = Style::EquityCurves;
                break;
            case TResultChart::Kind::Histogram:
                m_style = Style::Histogram;
                break;
            case TResultChart::Kind::EquityBands:
                m_style = Style::Bands;
                break;
        }
    }
    // The crosshair gets its own layer above every existing one, so it draws over all curves.
    QCPLayer* top = plot->layer(plot->layerCount() - 1);
    plot->addLayer(QStringLiteral("crosshair"), top, QCustomPlot::limAbove);
    m_layer = plot->layer(QStringLiteral("crosshair"));
    // A buffered layer can be replotted alone, so moving the crosshair never redraws the curves
    // beneath it.
    m_layer->setMode(QCPLayer::lmBuffered);
    // Items are created on the current layer, so it is switched for their creation and then put
    // back for items other code adds later.
    QCPLayer* previous = plot->currentLayer();
    plot->setCurrentLayer(m_layer);
    QPen pen(QColor(60, 60, 60, 210));
    pen.setStyle(Qt::DotLine);
    m_vertical = new QCPItemStraightLine(plot);
    m_horizontal = new QCPItemStraightLine(plot);
    m_marker = new QCPItemTracer(plot);
    m_marker->setStyle(QCPItemTracer::tsCircle);
    m_marker->setSize(7);
    m_marker->setPen(QPen(QColor(30, 30, 30), 1.5));
    for (QCPAbstractItem* item :
         {static_cast<QCPAbstractItem*>(m_vertical), static_cast<QCPAbstractItem*>(m_horizontal),
          static_cast<QCPAbstractItem*>(m_marker)}) {
        // Hidden until the cursor enters the axis rect, and never selected by a click.
        item->setSelectable(false);
        item->setVisible(false);
    }
    m_vertical->setPen(pen);
    m_horizontal->setPen(pen);
    plot->setCurrentLayer(previous);

    // Only dragging is enabled here; zooming is done in eventFilter around the cursor.
    plot->setInteractions(QCP::iRangeDrag);
    plot->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    // Without mouse tracking, moves with no button held would not arrive and the readout would not
    // follow the cursor.
    plot->setMouseTracking(true);
    plot->installEventFilter(this);
    // Both axes report every range change, whether from the program, a drag or zoomAt;
    // onRangeChanged tells them apart through m_userChange.
    connect(plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &TChartInteraction::onRangeChanged);
    connect(plot->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &TChartInteraction::onRangeChanged);
    connect(plot, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent*) {
                if (auto* p = qobject_cast<QCPPlottableLegendItem*>(item))
                    toggleSeries(p->plottable());
            });
}

// Returns nullptr for a null plot or one with no interaction; only direct children are searched.
TChartInteraction* TChartInteraction::of(const QCustomPlot* plot) {
    return plot != nullptr ? plot->findChild<TChartInteraction*>(QStringLiteral("ChartInteraction"),
                                                                 Qt::FindDirectChildrenOnly)
                           : nullptr;
}

TChartInteraction* TChartInteraction::attach(QCustomPlot* plot) {
    if (plot == nullptr) return nullptr;
    // Repeated calls return the existing instance, so the event filter and crosshair items are
    // never doubled.
    if (TChartInteraction* existing = of(plot)) return existing;
    return new TChartInteraction(plot);
}

// Clearing m_zoomed makes the next rememberHome take the new range, for example after the chart
// rescales for new data.
void TChartInteraction::onRangeChanged() {
    // A range set by the program becomes the one a restore returns to.
    if (!m_userChange) m_zoomed = false;
}

// Only the first user change after a program-set range records home, so any series of zooms and
// drags restores to where the program left the axes.
void TChartInteraction::rememberHome() {
    if (m_zoomed) return;
    m_homeX = m_plot->xAxis->range();
    m_homeY = m_plot->yAxis->range();
    m_zoomed = true;
}

// scaleRange keeps the coordinate under the cursor fixed: with x from 0 to 100, the cursor at 50
// and factor 0.85, the range becomes 7.5 to 92.5.
void TChartInteraction::zoomAt(const QPointF& pixel, double factor) {
    rememberHome();
    // m_userChange keeps the two rangeChanged signals below from clearing m_zoomed and losing
    // home.
    m_userChange = true;
    m_plot->xAxis->scaleRange(factor, m_plot->xAxis->pixelToCoord(pixel.x()));
    m_plot->yAxis->scaleRange(factor, m_plot->yAxis->pixelToCoord(pixel.y()));
    m_userChange = false;
    // An immediate refresh shows each wheel notch at once instead of waiting for a queued repaint.
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
}

// Does nothing unless home was stored; afterwards m_zoomed is false, so the next user change
// records home again.
void TChartInteraction::restoreRange() {
    if (!m_zoomed) return;
    m_userChange = true;
    m_plot->xAxis->setRange(m_homeX);
    m_plot->yAxis->setRange(m_homeY);
    m_userChange = false;
    m_zoomed = false;
    m_plot->replot();
}

QString TChartInteraction::seriesTitle(const QCPAbstractPlottable* p) const {
    // A title stored under SeriesTitleProperty wins; the plottable's name is the fallback.
    const QVariant title = p->property(SeriesTitleProperty);
    return title.isValid() ? title.toString() : p->name();
}

// Returns an empty Hit when the cursor is outside the axis rect or nothing is near enough;
// otherwise the closest point over all visible plottables, where a candidate wins only if it is
// strictly nearer than the best so far.
TChartInteraction::Hit TChartInteraction::hitAt(const QPointF& pixel) const {
    Hit best;
    if (!m_plot->axisRect()->rect().contains(pixel.toPoint())) return best;
    // A histogram readout always names the nearest bin however far away it is, while curves must
    // lie within kTolerance pixels.
    double bestDistance =
        m_style == Style::Histogram ? std::numeric_limits<double>::max() : kTolerance;
    for (int i = 0; i < m_plot->plottableCount(); ++i) {
        QCPAbstractPlottable* p = m_plot->plottable(i);
        if (!p->visible()) continue;
        // A curve set searches its own curves with the current best distance as the limit; the key
        // reported is the point's index within its curve.
        if (auto* set = qobject_cast<TEquityCurveSet*>(p)) {
            const auto point = set->nearest(pixel, bestDistance);
            if (!point || point->distance >= bestDistance) continue;
            bestDistance = point->distance;
            best = {nullptr,
                    set,
                    static_cast<int>(point->curve),
                    static_cast<int>(point->index),
                    static_cast<double>(point->index),
                    set->curve(point->curve)[point->index]};
            continue;
        }
        auto* g = qobject_cast<QCPGraph*>(p);
        if (g == nullptr || g->data()->isEmpty()) continue;
        const QCPAxis* keyAxis = g->keyAxis();
        const QCPAxis* valueAxis = g->valueAxis();
        const auto data = g->data();
        // With the expanded search, first is the last point before the cursor's key (or the first
        // point), so first and its successor bracket the cursor.
        auto first = data->findBegin(keyAxis->pixelToCoord(pixel.x()), true);
        if (first == data->constEnd()) --first;
        auto second = first + 1;
        auto toPixel = [&](QCPGraphDataContainer::const_iterator it) {
            return QPointF(keyAxis->coordToPixel(it->key), valueAxis->coordToPixel(it->value));
        };
        const QPointF a = toPixel(first);
        // After the last point there is no successor, and the segment shrinks to that single
        // point.
        const bool pair = second != data->constEnd();
        const QPointF b = pair ? toPixel(second) : a;
        // The reported point is the end that is nearer horizontally, but a line is tested by its
        // distance to the whole segment: a cursor 4 pixels above the middle of a flat 20-pixel
        // segment is 4 pixels away and hits.
        auto nearest =
            pair && std::abs(b.x() - pixel.x()) < std::abs(a.x() - pixel.x()) ? second : first;
        // Histogram distance is horizontal only, so any height in a bin's column picks that bin.
        const double distance = m_style == Style::Histogram
                                    ? std::abs(toPixel(nearest).x() - pixel.x())
                                    : TChartGeometry::segmentDistance(pixel, a, b);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {g,
                    nullptr,
                    -1,
                    static_cast<int>(nearest - data->constBegin()),
                    nearest->key,
                    nearest->value};
        }
    }
    return best;
}

// Words a hit by style with the default locale's separators: a percentile hit at key 37.5 with
// value 1234.5 reads as the title, then "Percentile 37.5: 1,234.50" in an English locale. An empty
// Hit gives empty text.
QString TChartInteraction::readout(const Hit& hit) const {
    if (!hit.found()) return {};
    const QLocale locale;
    const QString value = locale.toString(hit.value, 'f', 2);
    const QString title =
        hit.curves != nullptr ? curveTitle(hit.curves, hit.curve) : seriesTitle(hit.graph);
    switch (m_style) {
        case Style::Percentile:
            return QStringLiteral("%1\nPercentile %2: %3")
                .arg(title, locale.toString(hit.key, 'f', 1), value);
        case Style::EquityCurves:
            return QStringLiteral("%1\nTrade %2: equity %3")
                .arg(title, locale.toString(qRound64(hit.key)), value);
        case Style::Histogram:
            // The histogram readout has no title and rounds the value to a whole count.
            return QStringLiteral("Bin %1\nCount %2")
                .arg(locale.toString(hit.key, 'f', 2), locale.toString(qRound64(hit.value)));
        case Style::Bands:
            return QStringLiteral("%1\nPosition %2: %3")
                .arg(title, locale.toString(qRound64(hit.key)), value);
        case Style::Other:
            break;
    }
    // Style::Other ends here, with a generic key and value line.
    return QStringLiteral("%1\n%2: %3").arg(title, locale.toString(hit.key, 'g', 6), value);
}

QString TChartInteraction::hover(const QPointF& pixel) {
    const Hit hit = hitAt(pixel);
    m_lastReadout = readout(hit);
    const bool inside = m_plot->axisRect()->rect().contains(pixel.toPoint());
    // The crosshair snaps to the hit point when there is one; otherwise it follows the cursor's
    // coordinates.
    const double x = hit.found() ? hit.key : m_plot->xAxis->pixelToCoord(pixel.x());
    const double y = hit.found() ? hit.value : m_plot->yAxis->pixelToCoord(pixel.y());
    // A straight line runs through two points and extends across the axis rect, so (x,0) to (x,1)
    // draws a full vertical line at x.
    m_vertical->point1->setCoords(x, 0);
    m_vertical->point2->setCoords(x, 1);
    m_horizontal->point1->setCoords(0, y);
    m_horizontal->point2->setCoords(1, y);
    m_marker->position->setCoords(x, y);
    // The lines show whenever the cursor is inside the axis rect, and the ring marker only on a
    // hit.
    m_vertical->setVisible(inside);
    m_horizontal->setVisible(inside);
    m_marker->setVisible(hit.found());
    m_layer->replot();
    if (m_lastReadout.isEmpty()) {
        QToolTip::hideText();
    } else {
        // The tip sits 14 pixels below and to the right of the cursor, so it does not cover the
        // point being read.
        QToolTip::showText(m_plot->mapToGlobal(pixel.toPoint() + QPoint(14, 14)), m_lastReadout,
                           m_plot);
    }
    return m_lastReadout;
}

void TChartInteraction::hideCrosshair() {
    // Skips the redraw when the crosshair is already hidden, since drags call this on every move;
    // the horizontal line always shares the vertical one's visibility.
    if (!m_vertical->visible() && !m_marker->visible()) return;
    m_vertical->setVisible(false);
    m_horizontal->setVisible(false);
    m_marker->setVisible(false);
    m_layer->replot();
    QToolTip::hideText();
}

// Flips the series' visibility together with its channel-fill partner and every plottable sharing
// its RunProperty value, so a run's parts toggle as one.
void TChartInteraction::toggleSeries(QCPAbstractPlottable* plottable) {
    if (plottable == nullptr) return;
    const bool shown = !plottable->visible();
    QList<QCPAbstractPlottable*> group = {plottable};
    const QVariant run = plottable->property(RunProperty);
    if (auto* g = qobject_cast<QCPGraph*>(plottable); g != nullptr && g->channelFillGraph())
        group.append(g->channelFillGraph());
    if (run.isValid()) {
        for (int i = 0; i < m_plot->plottableCount(); ++i) {
            QCPAbstractPlottable* p = m_plot->plottable(i);
            if (p != plottable && p->property(RunProperty) == run) group.append(p);
        }
    }
    for (QCPAbstractPlottable* p : group) {
        p->setVisible(shown);
        // Hidden entries stay in the legend, greyed, so a later click can show them again.
        if (QCPPlottableLegendItem* item = m_plot->legend->itemWithPlottable(p))
            item->setTextColor(shown ? QColor(Qt::black) : QColor(160, 160, 160));
    }
    m_plot->replot();
}

QString TChartInteraction::curveTitle(const TEquityCurveSet* set, int curve) const {
    // Trials are numbered from one: curve 0 of a set titled Run A reads "Run A, trial 1".
    return QStringLiteral("%1, trial %2").arg(seriesTitle(set)).arg(curve + 1);
}

// Writes a header and then one row per point. When only names a found hit, just that graph or that
// single curve is written; otherwise every visible graph and every curve of each visible set.
// Stops and returns false as soon as write fails.
bool TChartInteraction::writeData(const Hit* only, QChar separator,
                                  const std::function<bool(const QString&)>& write) const {
    // A comma separator means CSV, so the header and titles are quoted as needed; any other
    // separator writes them unchanged.
    const bool csv = separator == QLatin1Char(',');
    auto field = [csv](const QString& t) { return csv ? TResultText::csvField(t) : t; };
    QString text = field(QStringLiteral("Series")) + separator + field(m_plot->xAxis->label()) +
                   separator + field(m_plot->yAxis->label()) + QLatin1Char('\n');
    auto addRow = [&](const QString& title, double key, double value) {
        text += title + separator + number(key) + separator + number(value) + QLatin1Char('\n');
    };
    // Handed on a series at a time, so that thousands of curves never sit in one text.
    auto flush = [&] {
        const bool ok = write(text);
        text.clear();
        return ok;
    };
    auto addCurve = [&](const TEquityCurveSet* set, int curve) {
        const QString title = field(curveTitle(set, curve));
        const std::span<const double> values = set->curve(static_cast<std::size_t>(curve));
        for (std::size_t k = 0; k < values.size(); ++k) addRow(title, double(k), values[k]);
        return flush();
    };
    const bool one = only != nullptr && only->found();
    for (int i = 0; i < m_plot->plottableCount(); ++i) {
        const QCPAbstractPlottable* p = m_plot->plottable(i);
        // Plottables that are neither graphs nor curve sets are never exported.
        if (one ? p != only->graph && p != only->curves : !p->visible()) continue;
        if (const auto* set = qobject_cast<const TEquityCurveSet*>(p)) {
            if (one) {
                if (!addCurve(set, only->curve)) return false;
            } else {
                for (std::size_t c = 0; c < set->curveCount(); ++c)
                    if (!addCurve(set, static_cast<int>(c))) return false;
            }
        } else if (const auto* g = qobject_cast<const QCPGraph*>(p)) {
            const QString title = field(seriesTitle(g));
            for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
                addRow(title, it->key, it->value);
            if (!flush()) return false;
        }
    }
    // The final flush sends the header alone when no series was written, or else an empty string.
    return flush();
}

QString TChartInteraction::dataText(const Hit* only, QChar separator) const {
    QString text;
    // Collects every part into one string; this writer never fails.
    writeData(only, separator, [&text](const QString& part) {
        text += part;
        return true;
    });
    return text;
}

bool TChartInteraction::exportCsv(const QString& path, const Hit* only, QString* error) const {
    TSafeFile file(path);
    // commit is reached only when the file opened and every part was written; on any failure the
    // file's error text goes to error when one is given.
    const bool written = file.open() &&
                         writeData(only, QLatin1Char(','),
                                   [&file](const QString& part) {
                                       // The empty final part is skipped rather than written.
                                       return part.isEmpty() || file.write(part.toUtf8());
                                   }) &&
                         file.commit();
    if (!written && error != nullptr) *error = file.error();
    return written;
}

std::unique_ptr<QMenu> TChartInteraction::contextMenu(const QPointF& pixel) {
    auto menu = std::make_unique<QMenu>(m_plot);
    // Chart commands appear only for callbacks that are set, with a separator after them only when
    // at least one was added.
    auto addCommand = [&](const QString& caption, const std::function<void()>& command) {
        if (command) menu->addAction(caption, menu.get(), command);
    };
    addCommand(QStringLiteral("&Copy Chart"), m_commands.copyChart);
    addCommand(QStringLiteral("&Save Chart As ..."), m_commands.saveChart);
    addCommand(QStringLiteral("&Print Chart"), m_commands.printChart);
    if (!menu->isEmpty()) menu->addSeparator();

    // The hit under the click is captured by value, so copy and export use that point's series
    // even after the cursor moves; a miss means all visible series.
    const Hit under = hitAt(pixel);
    menu->addAction(QStringLiteral("Copy &data"), menu.get(), [this, under] {
        if (QClipboard* clipboard = QApplication::clipboard())
            clipboard->setText(dataText(&under, QLatin1Char('\t')));
    });
    if (m_commands.askCsvPath) {
        menu->addAction(QStringLiteral("&Export data as CSV ..."), menu.get(), [this, under] {
            const QString path = m_commands.askCsvPath();
            // An empty path ends the export with no message.
            if (path.isEmpty()) return;
            QString error;
            if (!exportCsv(path, &under, &error) && m_commands.report)
                m_commands.report(QStringLiteral("Data not exported: ") + error);
        });
    }
    menu->addSeparator();
    QAction* restore =
        menu->addAction(QStringLiteral("&Restore Range"), menu.get(), [this] { restoreRange(); });
    // Restore Range stays greyed until a zoom or drag has stored home.
    restore->setEnabled(m_zoomed);
    return menu;
}

bool TChartInteraction::eventFilter(QObject* watched, QEvent* event) {
    // Returning false passes an event on to the plot, which still needs presses and moves to drag.
    if (watched != m_plot) return false;
    switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* e = static_cast<QMouseEvent*>(event);
            // The readout follows the cursor only while no button is held; during a drag the
            // crosshair is hidden.
            if (e->buttons() == Qt::NoButton) {
                hover(e->position());
            } else {
                hideCrosshair();
            }
            break;
        }
        case QEvent::Leave:
            hideCrosshair();
            break;
        case QEvent::MouseButtonPress:
            // A left press may start a drag, so home is stored before the range moves, and
            // m_userChange keeps the drag's range changes from clearing it until release.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                rememberHome();
                m_userChange = true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_userChange = false;
            break;
        case QEvent::MouseButtonDblClick:
            m_userChange = false;
            // A double click restores the range and is consumed, so the plot never acts on it.
            restoreRange();
            return true;
        case QEvent::Wheel: {
            const auto* e = static_cast<QWheelEvent*>(event);
            // angleDelta counts 120 per notch: one notch away from the user gives factor 0.85 and
            // zooms in; one notch back gives 1/0.85, about 1.18, and zooms out. Fractional steps
            // from fine wheels scale in proportion.
            const double steps = e->angleDelta().y() / 120.0;
            if (steps != 0) zoomAt(e->position(), std::pow(kZoomStep, steps));
            return true;
        }
        case QEvent::ContextMenu: {
            const auto* e = static_cast<QContextMenuEvent*>(event);
            // The crosshair and tip are hidden before the menu runs; the menu is deleted when exec
            // returns and it goes out of scope.
            hideCrosshair();
            std::unique_ptr<QMenu> menu = contextMenu(e->pos());
            menu->exec(e->globalPos());
            return true;
        }
        default:
            break;
    }
    return false;
}
