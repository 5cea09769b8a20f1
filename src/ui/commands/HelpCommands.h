#pragma once
// The Help menu: "Content" (and F1) opens the program's help window at the start topic,
// "Ardenvale Home Page" the maker's home page, "About Varsolo ..." the About box. The help
// comes from the program's folder "Help" (help.qhc with help.qch; beside the program, else in
// ../share/varsolo, see TDataFolders); when a file is missing the command says "Help file not
// found", and "Help file cannot be opened" when the files are there but unreadable. The help
// window is created on first use, kept for later ones, and owned by this family.
#include <QString>
#include <memory>

#include "ui/commands/WindowCommands.h"

class THelpWindow;

class THelpCommands : public TWindowCommands {
    Q_OBJECT
  public:
    explicit THelpCommands(QWidget* window);
    ~THelpCommands() override;

    // Opens the help of helpFolder at the start topic; workFolder receives the user's copy of
    // the collection (see THelpWindow::UserCollection).
    void ShowHelp(const QString& helpFolder, const QString& workFolder);
    static QString ProgramHelpFolder();  // the program's "Help" folder (TDataFolders)
    static QString UserHelpFolder();     // the user's cache folder for the help's copy

    THelpWindow* helpWindow() const { return m_window.get(); }  // nullptr until first opened

  public Q_SLOTS:
    void Content1Click();
    void ArdenvaleHomePage1Click();
    void About1Click();

  private:
    std::unique_ptr<THelpWindow> m_window;
    QString m_windowFolder;  // the help folder m_window shows
};
