#pragma once
// The settings controls of the main window as they are when the window is created:
// kind, caption or text, check state and enabled state. The window builds itself from this
// table and the command-line tool starts its map from it, so both start alike.
#include <QString>
#include <span>

enum class ControlKind { Edit, CheckBox, RadioButton, Label, Button };

struct TControlDefault {
    QLatin1String name;
    ControlKind kind;
    const char* text;  // edit text, or the caption of a label, box or button
    bool checked;
    bool enabled;
};

class TFormDefaults {
  public:
    static std::span<const TControlDefault> controls();
    // nullptr for a name that is not a settings control.
    static const TControlDefault* find(const QString& name);
};
