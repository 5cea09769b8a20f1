#pragma once
// The settings controls of the main window as they are when the window is created:
// kind, caption or text, check state and enabled state. The window builds itself from this
// table and the command-line tool starts its map from it, so both start alike. The settings
// come first, in TSettingDescriptors' order, then the labels and buttons beside them.
#include <QString>
#include <QStringList>
#include <span>

enum class ControlKind { Edit, CheckBox, RadioButton, Label, Button, Choice };

struct TControlDefault {
    QLatin1String name;
    ControlKind kind;
    const char* text;  // edit text, or the caption of a label, box or button
    bool checked;
    bool enabled;
    const char* choices = nullptr;  // a Choice's items, separated by '|'; text is the chosen one
};

class TFormDefaults {
  public:
    static std::span<const TControlDefault> controls();
    // nullptr for a name that is not a settings control.
    static const TControlDefault* find(const QString& name);
    // A Choice's items; empty for other controls.
    static QStringList choices(const TControlDefault& control);
};
