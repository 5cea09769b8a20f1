#pragma once
// The program's main window: the menus, the run buttons and progress bar, the settings page,
// the result charts and the command families behind the menus and buttons. It owns all of
// them and wires them together; its settings page is the TSettingsForm the engine reads the
// settings through, its trials running on the window's worker thread (TBackgroundRun). One
// instance lives for the whole program; closing it offers to save the current setting file,
// and unless the user cancels writes "Startup.ini" (failures to read or write that file are
// silent). It owns the chart and system selector and, unless given one, the link to the
// running platform on the session bus.
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QProgressBar;
class QPushButton;
class TBackgroundRun;
class TChartIndicatorSelectorForm;
class TChartOutputCommands;
class TChartSystemSelector;
class TDBusPlatformLink;
class TEstimatorCommand;
class TFilePickers;
class THelpCommands;
class TImportCommands;
class TRecentFiles;
class TRunCommands;
class TResultChartsPanel;
class TRunSummaryPage;
class TSettingFileCommands;
class TSettingsPager;
class TSettingsPanel;
class TSweepCommand;
class TSweepPage;
class TTopPanel;

class TMonteCarloForm : public QMainWindow {
    Q_OBJECT
  public:
    // platform, when given, must outlive the window (tests hand in a link to their own bus).
    explicit TMonteCarloForm(QWidget* parent = nullptr, TDBusPlatformLink* platform = nullptr);
    ~TMonteCarloForm() override;

    // Runs the simulation on the current settings and, once it is done, draws a finished run on
    // the charts; a cancelled run draws nothing. Does nothing while a run or sweep is under way.
    void RunSimulation();
    void LoadWindowState();
    void SaveWindowState();
    void ThemeChanged();

    const QString& ProgramFolder() const { return m_programFolder; }
    const QString& CurrentSettingFile() const { return m_currentSettingFile; }
    // Makes path the current setting file and names it in the caption.
    void SetCurrentSettingFile(const QString& path);
    bool FirstShow() const { return m_firstShow; }
    static QString WindowStatePath();

    // Access for the commands and tests.
    QWidget* control(const QString& name) const;  // any widget of the window by object name
    QAction* menuItem(const QString& name) const;
    TResultChartsPanel* resultPages() const { return m_pages; }
    TRunSummaryPage* summaryPage() const { return m_summary; }
    TSweepPage* sweepPage() const { return m_sweepPage; }
    TSweepCommand* sweepCommand() const { return m_sweep; }
    TSettingsPanel* settingsPanel() const { return m_settings; }
    TSettingsPager* settingsPager() const;
    QProgressBar* progressBar() const;
    QPushButton* cancelButton() const;
    TBackgroundRun* backgroundRun() const { return m_background; }
    TFilePickers* filePickers() const { return m_pickers; }
    TChartOutputCommands* chartOutput() const { return m_chartOutput; }
    TRecentFiles* recentFiles() const { return m_recent; }
    TImportCommands* importCommands() const { return m_import; }
    TChartIndicatorSelectorForm* chartIndicatorSelector() const { return m_selector; }
    TDBusPlatformLink& platformLink() const { return *m_platform; }

  public Q_SLOTS:
    void Button_StartClick();  // Start, in the Simulation menu and on its button
    void Button_ClearClick();  // Clear All, likewise
    void Exi1Click();
    void MI_ShowtitleClick();
    void MI_ShowLegendClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void createCommands();
    void buildMenu();
    void connectSettingsButtons();
    void showStatusNote(const QString& note);

    QString m_programFolder;
    QString m_currentSettingFile;
    bool m_firstShow = true;

    QHash<QString, QAction*> m_menuItems;
    TSettingsPanel* m_settings = nullptr;
    TResultChartsPanel* m_pages = nullptr;
    TRunSummaryPage* m_summary = nullptr;
    TSweepPage* m_sweepPage = nullptr;
    TTopPanel* m_top = nullptr;
    TBackgroundRun* m_background = nullptr;
    QAction* m_showTitle = nullptr;
    QAction* m_showLegend = nullptr;
    QAction* m_legendOutside = nullptr;
    QAction* m_translucentCurves = nullptr;

    TFilePickers* m_pickers = nullptr;
    TSettingFileCommands* m_settingFiles = nullptr;
    TChartOutputCommands* m_chartOutput = nullptr;
    TEstimatorCommand* m_estimator = nullptr;
    THelpCommands* m_help = nullptr;
    TChartSystemSelector* m_chartSystem = nullptr;
    TImportCommands* m_import = nullptr;
    TSweepCommand* m_sweep = nullptr;
    TRecentFiles* m_recent = nullptr;
    TRunCommands* m_run = nullptr;

    std::unique_ptr<TDBusPlatformLink> m_ownPlatform;
    TDBusPlatformLink* m_platform = nullptr;
    TChartIndicatorSelectorForm* m_selector = nullptr;
};
