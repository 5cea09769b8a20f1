#pragma once
// The program's main window: the run buttons and progress bar, the settings pager and the nine
// result charts. It owns all its controls and is the TSettingsForm the engine reads the
// settings through. One instance lives for the whole program; closing it writes "Startup.ini"
// (failures to read or write that file are silent).
#include <QFileDialog>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>

#include "engine/RunOutcome.h"
#include "settings/SettingsForm.h"

class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TBannerWidget;
class TResultChart;
class TSettingsPager;

class TMonteCarloForm : public QMainWindow, public TSettingsForm {
    Q_OBJECT
  public:
    // Runs a prepared file dialog and returns the chosen path, or "" when cancelled.
    // Tests put their own in place so that no dialog waits for a person.
    using FileDialogRunner = std::function<QString(QFileDialog&)>;

    explicit TMonteCarloForm(QWidget* parent = nullptr);
    ~TMonteCarloForm() override;

    // TSettingsForm: controls by object name; unknown names read empty and ignore writes.
    QString controlText(const QString& name) const override;
    void setControlText(const QString& name, const QString& text) override;
    bool isChecked(const QString& name) const override;
    void setCheckedRaw(const QString& name, bool checked) override;
    bool isControlEnabled(const QString& name) const override;
    void setControlEnabled(const QString& name, bool enabled) override;
    void focusAndSelect(const QString& name) override;
    MessageResult showMessage(const QString& text, MessageKind kind, MessageButtons buttons,
                              MessageButtons defaultButton) override;
    void setProgress(int percent) override;

    // Operations of the window.
    void RunSimulation();
    void PublishRun(const TRunOutcome& outcome);  // draws a finished run, one replot per chart
    void ClearAllCharts();
    void UpdateSizingControls();
    void UpdateDataSourceControls();
    void LoadWindowState();
    void SaveWindowState();
    void ApplyChartTitles();
    void ApplyChartLegends();
    void ApplyChartColors();
    void ThemeChanged();

    const QString& ProgramFolder() const { return m_programFolder; }
    const QString& CurrentSettingFile() const { return m_currentSettingFile; }
    bool FirstShow() const { return m_firstShow; }
    static QString WindowStatePath();

    // Access for the chart output, the setting files and tests.
    QWidget* control(const QString& name) const;
    QAction* menuItem(const QString& name) const;
    TResultChart* chart(const QString& name) const;
    const QList<TResultChart*>& charts() const { return m_charts; }  // in page order
    TResultChart* activeChart() const;  // the chart of the page in front, or nullptr
    TSettingsPager* settingsPager() const { return m_pager; }
    QTabWidget* resultPages() const { return m_pages; }
    QProgressBar* progressBar() const { return m_progress; }

    void setFileDialogRunner(FileDialogRunner runner);

  public Q_SLOTS:
    void Button_StartClick();
    void Start1Click();
    void Button_ClearClick();
    void Clear1Click();
    void Button_PrintClick();
    void Print1Click();
    void Button_Copy2ClipboardClick();
    void CopyChartToClipboard1Click();
    void SaveChartAs1Click();
    void PrinterSetup1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exi1Click();
    void MI_ShowtitleClick();
    void MI_ShowLegendClick();
    void ConvertCorvantisSystemPerformanceFile1Click();
    void ImportCorvantisChartSystemPositionsData1Click();
    void Content1Click();
    void ArdenvaleHomePage1Click();
    void About1Click();
    void Button_CorvantisChartSystemClick();
    void Button_EstimatePositionsPerTrialClick();
    void Button_BrowseFileClick();
    void Button_BrowsePerformanceClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void buildMenu();
    QWidget* buildTopPanel();
    QWidget* buildSettingsPage();
    void buildChartPages();
    QWidget* buildDataSourcePage();
    QWidget* buildPreProcessingPage();
    QWidget* buildRunSettingsPage();
    QWidget* buildOptionsPage();
    QWidget* buildSizingPage();
    void createSettingsControls();
    void connectClickRules();
    void radioButtonClicked(const QString& name);
    void checkBoxClicked(const QString& name);
    void notAvailableYet();
    QString runFileDialog(const QString& title, const QString& folder, const QString& fileName,
                          QFileDialog::FileMode mode = QFileDialog::ExistingFile);
    QString runSaveDialog(const QString& title, const QString& folder, const QString& fileName);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     void (TMonteCarloForm::*handler)());

    QString m_programFolder;
    QString m_currentSettingFile;
    bool m_firstShow = true;

    QHash<QString, QWidget*> m_controls;  // settings controls and buttons by object name
    QHash<QString, QAction*> m_menuItems;
    QList<TResultChart*> m_charts;
    QHash<QString, TResultChart*> m_chartsByName;

    TSettingsPager* m_pager = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_setupPage = nullptr;
    QProgressBar* m_progress = nullptr;
    TBannerWidget* m_banner = nullptr;
    QAction* m_showTitle = nullptr;
    QAction* m_showLegend = nullptr;
    QFileDialog* m_openDialog = nullptr;  // created on first use
    QFileDialog* m_saveDialog = nullptr;  // created on first use
    FileDialogRunner m_fileDialogRunner;
};
