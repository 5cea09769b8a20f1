#pragma once
// The File menu's setting-file commands: Open, Save and Save As, and the offer to save the
// current setting file when the window closes. The files start in the data folder's
// "Settings"; a successful read or write makes the file the window's current one, named in its
// caption. A file that cannot be read is ignored; one that cannot be written is reported, and
// the settings on the window stay as they are.
#include <QString>

#include "ui/commands/WindowCommands.h"

class TFilePickers;
class TMonteCarloForm;
class TSettingsForm;

class TSettingFileCommands : public TWindowCommands {
    Q_OBJECT
  public:
    // window keeps the current setting file; form holds the settings; pickers asks for paths.
    // All three must outlive the commands.
    TSettingFileCommands(TMonteCarloForm* window, TSettingsForm& form, TFilePickers& pickers);

    // The close sequence's question: true when the window may close, false when the user
    // cancelled or the save asked for failed.
    bool FormClose();

    // Opens path as Open does once a file is picked (after the offer to save the current one).
    void OpenFile(const QString& path);

  public Q_SLOTS:
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();

  private:
    // False after the failure was shown.
    bool SaveSettingFile(const QString& path);
    // The offer to save the current file before another is read; false when the user
    // cancelled or the save failed.
    bool OfferSaveBeforeOpen();
    void LoadSettingFile(const QString& path);
    static QString settingsFolder();

    TMonteCarloForm* m_window;
    TSettingsForm& m_form;
    TFilePickers& m_pickers;
};
