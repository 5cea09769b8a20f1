#pragma once
// The window's click rules, shared by the window and the command-line tool: radio groups,
// enabling by data source and sizing model, and the check boxes that enable their edits.
#include <QString>
#include <QStringList>

class TSettingsForm;

class TFormRules {
  public:
    // Sets a check box or radio button as code does: checking an unchecked radio button
    // unchecks the rest of its group and runs its click rule; unchecking a radio button runs
    // nothing; a check box that changes state runs its click rule.
    static void setFlag(TSettingsForm& form, const QString& name, bool checked);

    // What the control's click handler does (nothing for controls without one).
    static void runClickRule(TSettingsForm& form, const QString& name);

    static void updateDataSourceControls(TSettingsForm& form);
    static void updateSizingControls(TSettingsForm& form);

    // The controls a radio button or check box enables, in the window's order (empty for
    // anything else).
    static QStringList controlsEnabledBy(const QString& name);

    // The radio group the button belongs to (empty for anything else).
    static QStringList radioGroupOf(const QString& name);
    static bool isRadioButton(const QString& name);
    static bool isCheckBox(const QString& name);
};
