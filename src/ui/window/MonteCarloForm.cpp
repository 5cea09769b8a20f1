/*
 * Assembles the program's main window. It builds the command objects, the menu bar with its
 * actions, the top panel and the tabbed result pages, then wires signals between them and restores
 * the saved window state. The constructor's order matters: the commands exist before the menu
 * connects to them, the settings panel and summary page exist before the pages widget takes them,
 * and every menu item is in m_menuItems before the top panel, the keyboard shortcuts and the
 * background run look items up. Window bounds, chart menu checks and recent files are read from
 * Startup.ini at creation and written back when a close is accepted. The first show the program
 * starts pushes the checks to the charts.
 */
#include "ui/window/MonteCarloForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include "lookandfeel/asWindowSizeAdjuster.h"
#include "lookandfeel/asXPThemeSupportTool.h"
#include "platformlink/DBusPlatformLink.h"
#include "settings/ControlNames.h"
#include "ui/commands/ChartOutputCommands.h"
#include "ui/commands/ChartSystemSelector.h"
#include "ui/commands/EstimatorCommand.h"
#include "ui/commands/FilePickers.h"
#include "ui/commands/HelpCommands.h"
#include "ui/commands/ImportCommands.h"
#include "ui/commands/RecentFiles.h"
#include "ui/commands/RunCommands.h"
#include "ui/commands/SettingFileCommands.h"
#include "ui/commands/SweepCommand.h"
#include "ui/dialogs/ChartIndicatorSelectorForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/BackgroundRun.h"
#include "ui/window/ControlTooltips.h"
#include "ui/window/KeyboardShortcuts.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/RunSummaryPage.h"
#include "ui/window/SettingsPanel.h"
#include "ui/window/SweepPage.h"
#include "ui/window/TopPanel.h"
#include "ui/window/WindowState.h"

namespace {
// The designed client area, not counting the menu bar, whose height FormCreate adds.
constexpr int kClientWidth = 754;
constexpr int kClientHeight = 426;
constexpr int kMinimumWidth = 762;
constexpr int kMinimumHeight = 480;
}  // namespace

TMonteCarloForm::TMonteCarloForm(QWidget* parent, TDBusPlatformLink* platform)
    : QMainWindow(parent), m_platform(platform) {
    setObjectName(Ctl::MonteCarloForm);
    // Without a given platform link, the window makes and owns one, and m_platform then points
    // into m_ownPlatform. Every command below receives m_platform, whichever way it was set.
    if (m_platform == nullptr) {
        m_ownPlatform = std::make_unique<TDBusPlatformLink>();
        m_platform = m_ownPlatform.get();
    }
    QFont verdana(QStringLiteral("Verdana"), 8);
    verdana.setStyleHint(QFont::SansSerif);
    setFont(verdana);

    // Built apart and put in place as the first result page.
    m_settings = new TSettingsPanel;
    // Needs m_settings, since most commands take it by reference. It also makes m_summary and
    // m_sweepPage, which the pages widget below takes.
    createCommands();
    // buildMenu connects actions to the command objects, so it must follow createCommands.
    buildMenu();

    auto* central = new QWidget(this);
    central->setObjectName(Ctl::Panel_Main);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The top panel finds its actions through menuItem, so the menu has to be complete by now.
    m_top = new TTopPanel([this](QLatin1String n) { return menuItem(n); }, central);
    layout->addWidget(m_top);

    auto* chartPanel = new QWidget(central);
    chartPanel->setObjectName(Ctl::Panel_Chart);
    auto* chartLayout = new QVBoxLayout(chartPanel);
    chartLayout->setContentsMargins(2, 0, 2, 2);
    // The Sweep tab goes straight after the summary page, at its index plus one.
    m_pages = new TResultChartsPanel(m_settings, m_summary, chartPanel);
    m_pages->insertTab(m_pages->indexOf(m_summary) + 1, m_sweepPage, QStringLiteral("Sweep"));
    chartLayout->addWidget(m_pages);
    layout->addWidget(chartPanel, 1);
    setCentralWidget(central);
    m_pages->setChartCommands(m_chartOutput->interactionCommands());
    // Installed after the pages exist, because Copy Chart's shortcut follows the current tab.
    TKeyboardShortcuts::Install(menuBar(), m_pages,
                                [this](QLatin1String n) { return menuItem(n); });

    m_settings->setProgressBar(progressBar());
    // The background run shares the top panel's progress bar and cancel button.
    m_background = new TBackgroundRun(*progressBar(), *cancelButton(), this);
    // values() copies the map as it is now: every registered action, the hidden "*" one and the
    // menu title actions included. Anything registered later is not passed.
    m_background->setLockedActions(m_menuItems.values());
    m_settings->setTrialRunner(m_background);
    // m_run needs the pages, summary, sweep page and background run, so it is made after all of
    // them.
    m_run = new TRunCommands(this, *m_settings, *m_pages, *m_summary, *m_sweepPage, *m_background,
                             m_platform);
    connect(m_run, &TRunCommands::statusNote, this, &TMonteCarloForm::showStatusNote);
    connect(m_settings, &TSettingsPanel::frontRequested, this,
            [this] { m_pages->setCurrentWidget(m_settings); });
    connect(m_sweep, &TSweepCommand::sweepShown, this,
            [this] { m_pages->setCurrentWidget(m_sweepPage); });
    // A cancelled sweep reports its note in the status bar, like the run commands' notes.
    connect(m_sweep, &TSweepCommand::sweepCancelled, this, &TMonteCarloForm::showStatusNote);
    connectSettingsButtons();
    // Runs once every widget is built and parented; apply reaches only widgets already under the
    // window.
    TControlTooltips::apply(this);
    // FormCreate sizes the window, restores the saved state and hooks the theme, so it needs the
    // menu items and pages built above.
    FormCreate();
}

// The run's continuation would use the widgets about to go, an import or the selector's
// questions the platform link.
TMonteCarloForm::~TMonteCarloForm() {
    m_background->stopAndWait();
    m_import->waitForImport();
    m_selector->waitForLists();
}

void TMonteCarloForm::createCommands() {
    // The pickers come first, since the setting files, chart output, import, summary and sweep
    // page all take them by reference.
    m_pickers = new TFilePickers(this, *m_settings);
    m_settingFiles = new TSettingFileCommands(this, *m_settings, *m_pickers);
    m_chartOutput = new TChartOutputCommands(this, *m_pickers);
    m_estimator = new TEstimatorCommand(this, *m_settings, m_platform);
    m_help = new THelpCommands(this);
    // The selector must exist before the chart-system selector and the import commands, which both
    // take it.
    m_selector = new TChartIndicatorSelectorForm(*m_platform, this);
    m_chartSystem = new TChartSystemSelector(this, *m_settings, *m_platform, *m_selector);
    m_import = new TImportCommands(this, *m_settings, *m_pickers, *m_platform, *m_selector);
    // Both pages are created without a parent here; the pages widget takes them in the
    // constructor.
    m_summary = new TRunSummaryPage(*m_settings, *m_pickers);
    m_sweepPage = new TSweepPage(*m_pickers);
    m_sweep = new TSweepCommand(this, *m_settings, *m_sweepPage, m_platform);
}

void TMonteCarloForm::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(Ctl::MainMenu1);

    // A hidden "*" action sits on the bar under MM_XP and is registered like any other item.
    auto* xp = new QAction(QStringLiteral("*"), this);
    xp->setObjectName(Ctl::MM_XP);
    xp->setVisible(false);
    bar->addAction(xp);
    m_menuItems.insert(xp->objectName(), xp);

    auto addMenu = [&](QLatin1String name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(name);
        // The menu's own action carries the menu's object name, so menuItem finds menu titles too.
        // The theme hooks in FormCreate look up File1, Chart1 and the others this way.
        m->menuAction()->setObjectName(name);
        m_menuItems.insert(name, m->menuAction());
        return m;
    };
    auto addItem = [&](QMenu* menu, QLatin1String name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        // A second item with the same name would replace the first one in m_menuItems.
        m_menuItems.insert(name, a);
        return a;
    };
    auto addCommand = [&](QMenu* menu, QLatin1String name, const QString& caption, auto* receiver,
                          auto handler) {
        connect(addItem(menu, name, caption), &QAction::triggered, receiver, handler);
    };

    // Apart from the menu titles, captions carry no '&'. AddMnemonics gives them one later, using
    // the preferred letters for Save As, Printer Setup, Save Chart As, Exit and two items further
    // down.
    QMenu* file = addMenu(Ctl::File1, QStringLiteral("&File"));
    addCommand(file, Ctl::Open1, QStringLiteral("Open ..."), m_settingFiles,
               &TSettingFileCommands::Open1Click);
    addCommand(file, Ctl::Save1, QStringLiteral("Save"), m_settingFiles,
               &TSettingFileCommands::Save1Click);
    addCommand(file, Ctl::SaveAs1, QStringLiteral("Save As ..."), m_settingFiles,
               &TSettingFileCommands::SaveAs1Click);
    // LoadWindowState sets the recent list, SaveWindowState stores it, and SetCurrentSettingFile
    // adds to it.
    m_recent = new TRecentFiles(file, nullptr, this);
    connect(m_recent, &TRecentFiles::openRequested, m_settingFiles,
            &TSettingFileCommands::OpenFile);
    connect(m_recent, &TRecentFiles::statusNote, this, &TMonteCarloForm::showStatusNote);
    file->addSeparator();
    addCommand(file, Ctl::PrinterSetup1, QStringLiteral("Printer Setup ..."), m_chartOutput,
               &TChartOutputCommands::PrinterSetup1Click);
    addCommand(file, Ctl::Print1, QStringLiteral("Print Chart"), m_chartOutput,
               &TChartOutputCommands::Button_PrintClick);
    file->addSeparator();
    addCommand(file, Ctl::SaveChartAs1, QStringLiteral("Save Chart As ..."), m_chartOutput,
               &TChartOutputCommands::SaveChartAs1Click);
    addCommand(file, Ctl::CopyChartToClipboard1, QStringLiteral("Copy Chart To Clipboard"),
               m_chartOutput, &TChartOutputCommands::Button_Copy2ClipboardClick);
    file->addSeparator();
    addCommand(file, Ctl::Exi1, QStringLiteral("Exit"), this, &TMonteCarloForm::Exi1Click);

    QMenu* sim = addMenu(Ctl::Simulation1, QStringLiteral("&Simulation"));
    addCommand(sim, Ctl::Start1, QStringLiteral("Start"), this,
               &TMonteCarloForm::Button_StartClick);
    addCommand(sim, Ctl::Clear1, QStringLiteral("Clear All"), this,
               &TMonteCarloForm::Button_ClearClick);
    sim->addSeparator();
    addCommand(sim, Ctl::Sweep1, QStringLiteral("Sweep ..."), m_sweep, &TSweepCommand::Sweep1Click);

    // Qt toggles a checkable item before it reports the trigger, so the charts only apply it.
    QMenu* chartMenu = addMenu(Ctl::Chart1, QStringLiteral("&Chart"));
    // Checkable items use addItem and a lambda, so the handler receives the checked state Qt has
    // already set.
    m_showTitle = addItem(chartMenu, Ctl::MI_Showtitle, QStringLiteral("Show Title"));
    m_showTitle->setCheckable(true);
    connect(m_showTitle, &QAction::triggered, this,
            [this](bool shown) { m_pages->ApplyChartTitles(shown); });
    m_showLegend = addItem(chartMenu, Ctl::MI_ShowLegend, QStringLiteral("Show Legend"));
    m_showLegend->setCheckable(true);
    connect(m_showLegend, &QAction::triggered, this,
            [this](bool shown) { m_pages->ApplyChartLegends(shown); });
    m_legendOutside =
        addItem(chartMenu, Ctl::MI_LegendOutside, QStringLiteral("Legend Outside Plot"));
    m_legendOutside->setCheckable(true);
    connect(m_legendOutside, &QAction::triggered, this,
            [this](bool outside) { m_pages->ApplyLegendOutside(outside); });
    m_translucentCurves =
        addItem(chartMenu, Ctl::MI_TranslucentCurves, QStringLiteral("Translucent Equity Curves"));
    m_translucentCurves->setCheckable(true);
    // Translucent curves start checked. If no saved state loads, this stays on and Legend Outside
    // stays off, while Show Title and Show Legend are set off explicitly.
    m_translucentCurves->setChecked(true);
    connect(m_translucentCurves, &QAction::triggered, this,
            [this](bool on) { m_pages->ApplyTranslucentCurves(on); });

    QMenu* tool = addMenu(Ctl::Menu_Tool, QStringLiteral("&Tool"));
    addCommand(tool, Ctl::ConvertCorvantisSystemPerformanceFile1,
               QStringLiteral("Import Corvantis System Performance File ..."), m_import,
               &TImportCommands::ConvertCorvantisSystemPerformanceFile1Click);
    addCommand(tool, Ctl::ImportCorvantisChartSystemPositionsData1,
               QStringLiteral("Import Corvantis Chart / System Positions Data ..."), m_import,
               &TImportCommands::ImportCorvantisChartSystemPositionsData1Click);

    QMenu* help = addMenu(Ctl::Help1, QStringLiteral("&Help"));
    addCommand(help, Ctl::Content1, QStringLiteral("Content"), m_help,
               &THelpCommands::Content1Click);
    help->addSeparator();
    addCommand(help, Ctl::ArdenvaleHomePage1, QStringLiteral("Ardenvale Home Page"), m_help,
               &THelpCommands::ArdenvaleHomePage1Click);
    addCommand(help, Ctl::About1, QStringLiteral("About Varsolo ..."), m_help,
               &THelpCommands::About1Click);
}

void TMonteCarloForm::connectSettingsButtons() {
    auto onClick = [this](QLatin1String name, auto* receiver, auto handler) {
        // qobject_cast gives null for a missing control or one that is not a push button, and that
        // button is then left unconnected.
        if (auto* b = qobject_cast<QPushButton*>(m_settings->control(name))) {
            connect(b, &QPushButton::clicked, receiver, handler);
        }
    };
    onClick(Ctl::Button_CorvantisChartSystem, m_chartSystem,
            &TChartSystemSelector::Button_CorvantisChartSystemClick);
    onClick(Ctl::Button_EstimatePositionsPerTrial, m_estimator,
            &TEstimatorCommand::Button_EstimatePositionsPerTrialClick);
    onClick(Ctl::Button_BrowseFile, m_pickers, &TFilePickers::Button_BrowseFileClick);
    onClick(Ctl::Button_BrowsePerformance, m_pickers, &TFilePickers::Button_BrowsePerformanceClick);
}

void TMonteCarloForm::FormCreate() {
    // The designed client area; Qt keeps the window frame outside it.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    TasWindowSizeAdjuster::Instance().AdjustWindowSize(this);
    setWindowTitle(QStringLiteral("Varsolo"));
    // LoadWindowState below may still move and resize the window over the size set here.
    m_pages->setCurrentWidget(m_settings);

    const TDirectoryControl& dirs = TDirectoryControl::Instance();
    m_programFolder = dirs.ProgramFolder();
    // FormShow acts only once, on the first program-started show after this.
    m_firstShow = true;
    m_currentSettingFile.clear();

    // Creates the Settings and Positions folders under the data base folder; an empty path from
    // BuildPath skips that folder.
    for (const char* sub : {"Settings", "Positions"}) {
        const QString folder = dirs.BuildPath(TDirectoryControl::DataBase, {QLatin1String(sub)});
        if (!folder.isEmpty()) QDir().mkpath(folder);
    }
    // Loaded before the first show, so FormShow applies the restored checks to the charts.
    LoadWindowState();

    TasXPThemeSupportTool& theme = TasXPThemeSupportTool::Instance();
    theme.AddThemeCallback(this, [this] { ThemeChanged(); });
    theme.SetMenusOwnerDrawn(true);
    // Each menu title is looked up through its registered action; the menus were named in
    // buildMenu.
    for (QLatin1String item :
         {Ctl::File1, Ctl::Simulation1, Ctl::Chart1, Ctl::Menu_Tool, Ctl::Help1})
        theme.HookMenuBarItem(menuBar(), menuItem(item));
}

void TMonteCarloForm::FormShow() {
    if (!m_firstShow) return;
    m_firstShow = false;
    m_settings->UpdateSizingControls();
    m_settings->UpdateDataSourceControls();
    // Every chart option is pushed here because LoadWindowState set the checks without triggering
    // them, and triggered fires only on user action.
    m_pages->ApplyChartColors(TasXPThemeSupportTool::Instance().ThemesInUse());
    m_pages->ApplyChartTitles(m_showTitle->isChecked());
    m_pages->ApplyChartLegends(m_showLegend->isChecked());
    m_pages->ApplyLegendOutside(m_legendOutside->isChecked());
    m_pages->ApplyTranslucentCurves(m_translucentCurves->isChecked());
}

void TMonteCarloForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring from minimised; only a show
    // the program starts reaches FormShow.
    if (!event->spontaneous()) FormShow();
}

void TMonteCarloForm::closeEvent(QCloseEvent* event) {
    // On false, the close is ignored and nothing is saved, so Startup.ini keeps its previous
    // content.
    if (!m_settingFiles->FormClose()) {
        event->ignore();
        return;
    }
    SaveWindowState();
    event->accept();
}

void TMonteCarloForm::SetCurrentSettingFile(const QString& path) {
    // "[*]" in a title is Qt's placeholder for the modified mark; doubled it shows as typed.
    QString shown = path;
    // A path "a[*]b.ini" becomes "a[*][*]b.ini", which the title displays as "a[*]b.ini".
    shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(QStringLiteral("Varsolo [") + shown + QLatin1Char(']'));
    m_currentSettingFile = path;
    // The full path, not the escaped one, goes to the recent list.
    m_recent->add(path);
}

QString TMonteCarloForm::WindowStatePath() {
    return TDirectoryControl::Instance().BuildPath(TDirectoryControl::DataBase,
                                                   {QStringLiteral("Startup.ini")});
}

void TMonteCarloForm::LoadWindowState() {
    const std::optional<TWindowState> state = TWindowState::load(WindowStatePath(), minimumSize());
    if (!state) {
        // Without a saved state, the window goes to (0, 0) with title and legend off; Legend
        // Outside and translucent curves keep their menu defaults of off and on.
        move(0, 0);
        m_showTitle->setChecked(false);
        m_showLegend->setChecked(false);
        return;
    }
    // An invalid saved rectangle leaves the position and size from FormCreate in place.
    if (state->bounds.isValid()) {
        move(state->bounds.topLeft());
        resize(state->bounds.size());
    }
    m_showTitle->setChecked(state->chartTitle);
    m_showLegend->setChecked(state->chartLegend);
    m_legendOutside->setChecked(state->legendOutside);
    m_translucentCurves->setChecked(state->translucentCurves);
    // Recent files are restored only when a state loads; otherwise the list stays as TRecentFiles
    // made it.
    m_recent->setFiles(state->recentFiles);
}

void TMonteCarloForm::SaveWindowState() {
    TWindowState state;
    // pos() is the frame's corner and size() the client area's size, which match move() and
    // resize() in LoadWindowState.
    state.bounds = QRect(pos(), size());
    state.chartTitle = m_showTitle->isChecked();
    state.chartLegend = m_showLegend->isChecked();
    state.legendOutside = m_legendOutside->isChecked();
    state.translucentCurves = m_translucentCurves->isChecked();
    state.recentFiles = m_recent->files();
    state.save(WindowStatePath());
}

void TMonteCarloForm::ThemeChanged() {
    // Called through the theme callback registered in FormCreate, so chart colours follow each
    // theme change.
    m_pages->ApplyChartColors(TasXPThemeSupportTool::Instance().ThemesInUse());
}

QWidget* TMonteCarloForm::control(const QString& name) const { return m_settings->control(name); }

// Returns null for an unregistered name; TKeyboardShortcuts::bind skips an item that comes back
// null.
QAction* TMonteCarloForm::menuItem(const QString& name) const { return m_menuItems.value(name); }

TSettingsPager* TMonteCarloForm::settingsPager() const { return m_settings->pager(); }

QProgressBar* TMonteCarloForm::progressBar() const { return m_top->progressBar(); }

QPushButton* TMonteCarloForm::cancelButton() const { return m_top->cancelButton(); }

void TMonteCarloForm::RunSimulation() { m_run->RunSimulation(); }

void TMonteCarloForm::Button_StartClick() { m_run->Button_StartClick(); }

void TMonteCarloForm::Button_ClearClick() { m_run->Button_ClearClick(); }

// Exit goes through close(), so closeEvent runs the same checks as the window's close button.
void TMonteCarloForm::Exi1Click() { close(); }

// Shown without a timeout, so the note stays until the next one replaces it.
void TMonteCarloForm::showStatusNote(const QString& note) { statusBar()->showMessage(note); }

// Flips the check itself before applying it. The menu action's own handler instead receives the
// state Qt has already toggled.
void TMonteCarloForm::MI_ShowtitleClick() {
    m_showTitle->setChecked(!m_showTitle->isChecked());
    m_pages->ApplyChartTitles(m_showTitle->isChecked());
}

// Besides the legend, this also reapplies legend placement and translucency from their current
// checks.
void TMonteCarloForm::MI_ShowLegendClick() {
    m_showLegend->setChecked(!m_showLegend->isChecked());
    m_pages->ApplyChartLegends(m_showLegend->isChecked());
    m_pages->ApplyLegendOutside(m_legendOutside->isChecked());
    m_pages->ApplyTranslucentCurves(m_translucentCurves->isChecked());
}
