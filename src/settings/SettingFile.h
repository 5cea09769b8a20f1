#pragma once
// Setting files: the texts and check states of the settings controls as 51 key=value lines
// (CR LF, local 8-bit encoding), read and written through TSettingsForm. Nothing is checked or
// converted here; a run checks the values. Both operations return false on an I/O failure and
// then change nothing: a failed read touches no control, a failed write keeps the old file.
#include <QString>
#include <span>

class TSettingsForm;
class TKeyValueText;

enum class SettingKind {
    Number,  // an edit's text; a missing or blank value reads as the default
    Name,    // an edit's text; a missing value reads as empty
    Flag,    // "T" checked, "F" unchecked; only exactly "T" reads as checked
    Static,  // an edit's text; only a missing or empty value reads as the default
    Choice   // one of a choice's items, exactly; anything else reads as the default
};

struct TSettingKey {
    const char* key;
    QLatin1String control;  // object name
    SettingKind kind;
    const char* defaultValue;  // on reading; empty for flags and names
};

class TSettingFile {
  public:
    // The keys in file order.
    static std::span<const TSettingKey> keys();
    // Case-insensitive; nullptr for a key that is not in the table.
    static const TSettingKey* findKey(QStringView key);

    // reason, when given, says why a file could not be written or read.
    static bool SaveSettingFile(const TSettingsForm& form, const QString& path,
                                QString* reason = nullptr);
    static bool LoadSettingFile(TSettingsForm& form, const QString& path,
                                QString* reason = nullptr);

    // The entries SaveSettingFile writes, and the controls LoadSettingFile sets from entries.
    static TKeyValueText toEntries(const TSettingsForm& form);
    static void applyEntries(TSettingsForm& form, const TKeyValueText& entries);

    // The default when value, trimmed of blanks, is empty; otherwise value unchanged.
    static QString ValueOrDefault(const QString& value, const QString& defaultValue);
};
