/*
 * Reads and writes the start-up state as key-value text. load returns nothing for a missing file
 * and a default state for one it cannot read; otherwise it takes the bounds and flags from the
 * file. The bounds are passed through TWindowPlacement::fit against the available geometry of the
 * screens present now. save writes the same keys that load reads, with flags stored as T or F, so
 * a saved file loads back into the same state.
 */
#include "ui/window/WindowState.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "lookandfeel/WindowPlacement.h"
#include "settings/KeyValueText.h"
#include "ui/commands/RecentFiles.h"

namespace {
// Blanks are trimmed first, so " 12 " gives 12, while "abc" or a missing key gives 0.
int intOrZero(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString flag(bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); }
}  // namespace

std::optional<TWindowState> TWindowState::load(const QString& path, const QSize& minimum) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    TWindowState state;
    TKeyValueText ini;
    // A file that exists but cannot be read gives the default state rather than nothing, so
    // translucentCurves stays on and the bounds stay empty.
    if (!ini.readFile(path)) return state;
    const QRect wanted(intOrZero(ini.value(u"Window_Left")), intOrZero(ini.value(u"Window_Top")),
                       intOrZero(ini.value(u"Window_Width")),
                       intOrZero(ini.value(u"Window_Height")));
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    // The wanted rectangle may be all zeros when the keys are missing; fitting it is what keeps it
    // at or above minimum.
    state.bounds = TWindowPlacement::fit(wanted, minimum, screens);
    // These three flags are on only for an exact "T"; a missing key or any other text turns them
    // off.
    state.chartTitle = ini.value(u"Chart_Title") == QLatin1String("T");
    state.chartLegend = ini.value(u"Chart_Legend") == QLatin1String("T");
    state.legendOutside = ini.value(u"Chart_LegendOutside") == QLatin1String("T");
    // This flag is tested against "F" instead, so a missing key or any other text leaves it on, as
    // in the default.
    state.translucentCurves = ini.value(u"Chart_TranslucentCurves") != QLatin1String("F");
    state.recentFiles = TRecentFiles::read(ini);
    return state;
}

void TWindowState::save(const QString& path) const {
    TKeyValueText ini;
    ini.append(QStringLiteral("Window_Left"), QString::number(bounds.x()));
    ini.append(QStringLiteral("Window_Top"), QString::number(bounds.y()));
    ini.append(QStringLiteral("Window_Width"), QString::number(bounds.width()));
    ini.append(QStringLiteral("Window_Height"), QString::number(bounds.height()));
    ini.append(QStringLiteral("Chart_Title"), flag(chartTitle));
    ini.append(QStringLiteral("Chart_Legend"), flag(chartLegend));
    ini.append(QStringLiteral("Chart_LegendOutside"), flag(legendOutside));
    ini.append(QStringLiteral("Chart_TranslucentCurves"), flag(translucentCurves));
    TRecentFiles::write(recentFiles, ini);
    // A failed write is not reported to the caller.
    ini.writeFile(path);
}
