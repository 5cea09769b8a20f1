/*
 * Builds one table of control tooltips, the fixed button rows followed by one row per setting
 * descriptor, and serves it to a lookup by name and to a pass that sets tooltips across a widget
 * tree. The table is built on first use and kept for the life of the program. Both text() and
 * apply() walk it in order. If a name appears twice, text() returns the first row, while apply()
 * sets both rows in turn, so the later text stays on the widget and the name is counted twice.
 */
#include "ui/window/ControlTooltips.h"

#include <QWidget>
#include <iterator>
#include <vector>

#include "settings/ControlNames.h"
#include "settings/SettingDescriptors.h"

namespace {
// The buttons; the settings' tooltips are in TSettingDescriptors.
constexpr TControlTooltip kButtons[] = {
    // The run buttons
    {Ctl::Button_Start,
     "Runs the simulation on the current settings and draws it on the charts (F5)."},
    {Ctl::Button_Clear, "Removes every run from the charts and the Summary page."},
    {Ctl::Button_Cancel, "Stops the run or sweep under way; nothing of it is shown (Escape)."},
    {Ctl::Button_Print, "Prints the chart in front on one page (Ctrl+P)."},
    {Ctl::Button_Copy2Clipboard,
     "Copies the chart in front to the clipboard as a picture (Ctrl+C)."},
    // The buttons beside the settings
    {Ctl::Button_CorvantisChartSystem,
     "Chooses the chart and system from those the running platform offers."},
    {Ctl::Button_BrowsePerformance, "Chooses the system performance file."},
    {Ctl::Button_BrowseFile, "Chooses the positions text file."},
    {Ctl::Button_EstimatePositionsPerTrial,
     "Estimates the positions per trial from a period in years, months or days."},
};
}  // namespace

std::span<const TControlTooltip> TControlTooltips::table() {
    // The lambda runs once, on the first call, as a function-local static. The span returned below
    // points into this vector, which lives until the program ends, so a caller may keep the span.
    static const std::vector<TControlTooltip> all = [] {
        std::vector<TControlTooltip> rows(std::begin(kButtons), std::end(kButtons));
        for (const TSettingDescriptor& s : TSettingDescriptors::all())
            rows.push_back(TControlTooltip{s.control, s.tooltip});
        return rows;
    }();
    return all;
}

QString TControlTooltips::text(const QString& name) {
    for (const TControlTooltip& t : table()) {
        // The stored text is UTF-8 and is converted afresh on each call. The first matching row
        // ends the search.
        if (name == t.name) return QString::fromUtf8(t.text);
    }
    return {};
}

int TControlTooltips::apply(QWidget* root) {
    int set = 0;
    for (const TControlTooltip& t : table()) {
        // A dialog of the window may use the same name for its own control.
        const QList<QWidget*> found = root->findChildren<QWidget*>(t.name);
        for (QWidget* w : found) w->setToolTip(QString::fromUtf8(t.text));
        // The count is of table rows whose name was found, not of widgets: a name matched by three
        // widgets adds one.
        if (!found.isEmpty()) ++set;
    }
    return set;
}
