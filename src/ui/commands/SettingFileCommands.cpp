/*
 * Runs the File menu's setting-file commands against the form through TSettingFile, while the
 * window keeps the current path. Open and OpenFile first go through OfferSaveBeforeOpen and only
 * then call LoadSettingFile. Save falls back to Save As when no file is current, and FormClose
 * asks the same save question when the window closes. The current path changes only after a load
 * or save succeeds, so a failed one leaves the file named in the caption unchanged.
 */
#include "ui/commands/SettingFileCommands.h"

#include <QFileInfo>

#include "settings/SettingFile.h"
#include "ui/commands/FilePickers.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/GeneralUtilities.h"
#include "ui/window/MonteCarloForm.h"

TSettingFileCommands::TSettingFileCommands(TMonteCarloForm* window, TSettingsForm& form,
                                           TFilePickers& pickers)
    : TWindowCommands(window), m_window(window), m_form(form), m_pickers(pickers) {}

QString TSettingFileCommands::settingsFolder() {
    return TDirectoryControl::Instance().BuildPath(TDirectoryControl::DataBase,
                                                   {QStringLiteral("Settings")});
}

bool TSettingFileCommands::SaveSettingFile(const QString& path) {
    QString reason;
    // On failure TSettingFile fills reason, which is shown after the fixed prefix.
    if (!TSettingFile::SaveSettingFile(m_form, path, &reason)) {
        AVMessageDlg(QStringLiteral("Setting file not saved: ") + reason, MessageKind::Error,
                     MsgButton::Abort, owner());
        return false;
    }
    m_window->SetCurrentSettingFile(path);
    return true;
}

void TSettingFileCommands::LoadSettingFile(const QString& path) {
    // A failed load shows nothing here and keeps the previous current file.
    if (TSettingFile::LoadSettingFile(m_form, path)) m_window->SetCurrentSettingFile(path);
}

// A save that fails keeps the settings on the window: nothing is read over them.
bool TSettingFileCommands::OfferSaveBeforeOpen() {
    const QString current = m_window->CurrentSettingFile();
    // With no current file there is no path to save to, so the question is not asked and opening
    // goes ahead.
    if (current.isEmpty()) return true;
    switch (AVMessageDlg(QStringLiteral("Save current file before close?"),
                         MessageKind::Confirmation,
                         MsgButton::Yes | MsgButton::No | MsgButton::Cancel, owner())) {
        case MsgResult::Yes:
            // The save's result decides the answer, so a failed save stops the open.
            return SaveSettingFile(current);
        case MsgResult::No:
            return true;
        // Cancel, which is also what the close box and Escape give, stops the open.
        default:
            return false;
    }
}

void TSettingFileCommands::Open1Click() {
    if (!OfferSaveBeforeOpen()) return;
    const QString picked =
        m_pickers.runFileDialog(QStringLiteral("Open Setting File"), settingsFolder(), QString());
    // An empty path means the dialog was cancelled.
    if (!picked.isEmpty()) LoadSettingFile(picked);
}

void TSettingFileCommands::OpenFile(const QString& path) {
    if (OfferSaveBeforeOpen()) LoadSettingFile(path);
}

void TSettingFileCommands::Save1Click() {
    const QString current = m_window->CurrentSettingFile();
    if (current.isEmpty()) {
        // With no current file, Save behaves as Save As.
        SaveAs1Click();
        return;
    }
    SaveSettingFile(current);
}

// Saving over the current file is what Save does; any other file that exists is replaced only
// when the user agrees.
void TSettingFileCommands::SaveAs1Click() {
    const QString current = m_window->CurrentSettingFile();
    // The dialog suggests the current file's name without its folder.
    const QString name = current.isEmpty() ? QString() : QFileInfo(current).fileName();
    const QString picked =
        m_pickers.runSaveDialog(QStringLiteral("Save Setting File As"), settingsFolder(), name);
    if (picked.isEmpty()) return;
    // Comparing absolute paths lets a relative form and an absolute form of the same file count as
    // the same file.
    const bool replacesCurrent = !current.isEmpty() && QFileInfo(picked).absoluteFilePath() ==
                                                           QFileInfo(current).absoluteFilePath();
    // Any other path goes through ConfirmFileWrite, and a refusal there ends the command without
    // saving.
    if (!replacesCurrent && !ConfirmFileWrite(picked, true, owner())) return;
    SaveSettingFile(picked);
}

bool TSettingFileCommands::FormClose() {
    const QString current = m_window->CurrentSettingFile();
    if (current.isEmpty()) return true;
    // Unlike the question asked before an open, this one makes Yes the default button.
    switch (AVMessageDlgDefault(
        QStringLiteral("Save current file before exit?"), MessageKind::Confirmation,
        MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Yes, owner())) {
        case MsgResult::Yes:
            return SaveSettingFile(current);
        case MsgResult::No:
            return true;
        default:
            return false;
    }
}
