#pragma once
// What "Startup.ini" keeps of the main window between starts: its bounds (the frame's corner
// and the size without the frame, as move() and resize() take them), the chart switches and
// the recent setting files (the last three as added keys older readers ignore). Reading and writing
// fail silently, as the file is only a convenience.
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

struct TWindowState {
    QRect bounds;
    bool chartTitle = false;
    bool chartLegend = false;
    bool legendOutside = false;
    bool translucentCurves = true;  // equity curves in one see-through colour per run
    QStringList recentFiles;        // newest first

    // Nothing when the file does not exist; the default state when it cannot be read. Numbers
    // that do not convert count as 0; the bounds are fitted to the screens there are now, and
    // never below minimum.
    static std::optional<TWindowState> load(const QString& path, const QSize& minimum);
    void save(const QString& path) const;
};
