#pragma once
// The one-sentence tooltips of the settings controls and the window's buttons, keyed by control
// name and worded as the user guide explains each setting: the buttons' are kept here, the
// settings' in TSettingDescriptors.
#include <QLatin1String>
#include <QString>
#include <span>

class QWidget;

struct TControlTooltip {
    QLatin1String name;
    const char* text;
};

class TControlTooltips {
  public:
    // The buttons', then the settings'.
    static std::span<const TControlTooltip> table();
    // The tooltip of the named control; empty for a name the table does not hold.
    static QString text(const QString& name);
    // Sets the tooltip of every widget under root whose name the table holds; returns how many
    // of the table's names were found.
    static int apply(QWidget* root);
};
