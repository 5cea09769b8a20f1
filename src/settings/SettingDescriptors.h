#pragma once
// The run settings, one row each: the control that holds it, its setting-file key, how the
// window starts it and how a file without the key reads it, how a run checks it and which field
// of the request it fills, its tooltip, and whether a sweep may vary it. The window's defaults,
// the setting files, the run's checks, the tooltips and the sweep's parameter list all read
// this table; a new setting is one row here plus the code that uses its value.
#include <QLatin1String>
#include <QStringList>
#include <QStringView>
#include <span>
#include <variant>

#include "FormDefaults.h"
#include "engine/RunRequest.h"

// How a setting file stores and reads a setting.
enum class SettingKind {
    Number,  // an edit's text; a missing or blank value reads as the default
    Name,    // an edit's text; a missing value reads as empty
    Flag,    // "T" checked, "F" unchecked; only exactly "T" reads as checked
    Static,  // an edit's text; only a missing or empty value reads as the default
    Choice   // one of a choice's items, exactly; anything else reads as the default
};

// The values a run accepts for a checked setting.
enum class SettingRange {
    AtLeastOne,
    AboveZero,
    ZeroOrMore,
    ZeroTo1024,
    ZeroOrAtLeastOne,  // and finite
    Item               // one of the choice's items, stored as its index
};

// The request field a checked setting fills; its type says how the text converts (qint32 a
// whole number, double a real one, TResampling a choice's item). monostate: the run reads the
// setting in code of its own (data source, pre-processing, flags, seed) or not at all.
using TRequestField =
    std::variant<std::monostate, qint32 TRunRequest::*, double TRunRequest::*,
                 TResampling TRunRequest::*, qint32 PosSizingRec::*, double PosSizingRec::*>;

// How a run checks a setting before it starts: the field, the range and the two messages.
struct TSettingCheck {
    TRequestField field;
    SettingRange range = SettingRange::AtLeastOne;
    const char* notNumber = nullptr;   // shown when the text does not convert
    const char* outOfRange = nullptr;  // shown when the value is out of range; nullptr: notNumber
    double divisor = 1;                // a real value is stored divided by this (percent)
    bool blankIsZero = false;          // blanks are trimmed and an empty text reads as 0
    // Whether the setting is read at all, given the fields filled before it; nullptr: always.
    bool (*applies)(const TRunRequest& request) = nullptr;
};

struct TSettingDescriptor {
    QLatin1String control;  // object name
    const char* key;        // in a setting file; matched without regard to case on reading
    ControlKind controlKind;
    SettingKind kind;
    // The window's start: an edit's text, a box's or button's caption, a choice's item.
    const char* windowText = "";
    bool windowChecked = false;
    bool windowEnabled = true;
    // What a file without the key (or with a value its kind reads as missing) gives.
    const char* defaultValue = "";
    const char* choices = nullptr;  // a Choice's items, separated by '|'
    const char* tooltip = "";       // one sentence
    bool sweepable = false;         // a sweep may vary it (numeric settings only)
    TSettingCheck check = {};
};

class TSettingDescriptors {
  public:
    // Every setting, in setting-file order (which is also the order a run checks them in).
    static std::span<const TSettingDescriptor> all();
    // nullptr for a key or control that no setting has; keys match without regard to case.
    static const TSettingDescriptor* byKey(QStringView key);
    static const TSettingDescriptor* byControl(const QString& control);
    // A Choice's items; empty for other settings.
    static QStringList choices(const TSettingDescriptor& setting);
};
