/*
 * Builds the main window of a Monte Carlo simulation program in Qt. It has a menu bar, a top strip
 * with run buttons, a progress bar and a banner, and a tab widget whose first page holds five
 * settings pages and whose other nine pages each hold one result chart. Settings controls are made
 * from the TFormDefaults table and kept by object name in m_controls, so the page builders, the
 * TFormRules click rules and the accessors reach them by name. The constructor's order matters:
 * controls exist before pages look them up, and the click rules are connected last. FormCreate
 * restores the saved window state, the first show applies the enabling rules and chart switches,
 * closing saves the state, and a finished run is handed to PublishRun, which feeds the charts by
 * name.
 */
#include "MonteCarloForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "BannerWidget.h"
#include "DirectoryControl.h"
#include "GeneralUtilities.h"
#include "ResultChart.h"
#include "SettingsPager.h"
#include "lookandfeel/asWindowSizeAdjuster.h"
#include "platformfiles/PerformanceFileImport.h"
#include "settings/FormDefaults.h"
#include "settings/FormRules.h"
#include "settings/KeyValueText.h"
#include "settings/ResultColumnTable.h"
#include "settings/SettingsRun.h"

namespace {
// The designed client area; FormCreate adds the menu bar's height to kClientHeight before
// resizing.
constexpr int kClientWidth = 754;
constexpr int kClientHeight = 426;
// Passed to setMinimumSize, so neither the restored size nor a zero read from the state file can
// go below this.
constexpr int kMinimumWidth = 762;
constexpr int kMinimumHeight = 480;
// The top strip keeps this height whatever the window size; only the tab area below it grows.
constexpr int kTopPanelHeight = 105;

// Shown by notAvailableYet for every handler that has no action behind it.
const QString kNotAvailable = QStringLiteral("not available yet");

// One result tab: its page object name, tab caption, chart object name, chart kind and the three
// titles handed to TResultChart. The chart object name becomes the key in m_chartsByName, which
// PublishRun, ClearAllCharts and chart() look up.
struct ChartPage {
    const char* page;
    const char* caption;
    const char* chart;
    TResultChart::Kind kind;
    const char* title;
    const char* bottomTitle;
    const char* leftTitle;
};

using CK = TResultChart::Kind;
// Table order is tab order after Settings: "Equity" becomes tab 1 and "Position Data" tab 9.
// m_charts holds the charts in this same order.
const ChartPage kChartPages[] = {
    {"TabSheet_EquityDist", "Equity", "Chart_EquityDistribution", CK::Percentile,
     "Terminal Equity Distribution", "Percentile", "Terminal Equity Level ($)"},
    {"TabSheet_ProfitDist", "Profit", "Chart_ProfitDistribution", CK::Percentile,
     "Terminal Profit Distribution", "Percentile", "Terminal Profit Level ($)"},
    {"TabSheet_MaxDD_Dist", "Max DD$", "Chart_MaxDD_Dist", CK::Percentile,
     "MAximum Drawdown ($) Distribution", "Percentile", "Maximum Drawdown ($)"},
    {"TabSheet_MaxDDPct_Dist", "Max DD%", "Chart_MaxDDPct_Dist", CK::Percentile,
     "Maximum Drawdown (%) Distribution", "Percentile", "Maximum Drawdown (%)"},
    {"TabSheet_EquityCurve", "Equity Curves", "Chart_EquityCurves", CK::EquityCurves,
     "Equity Curves", "Trades", "Total Equity"},
    {"TabSheet_MaxWinRun", "Max Win Runs", "Chart_MaxWinRun", CK::Percentile,
     "Maximum Consecutive Winning Positions Distribution", "Percentile", "Maximum Win Run"},
    {"TabSheet_MaxLoseRun", "Max Loss Runs", "Chart_MaxLoseRun", CK::Percentile,
     "Maximum Consecutive Losing Positions Distribution", "Percentile", "Maximum Loss Run"},
    {"TabSheet_WorstEquity", "Worst Equity", "Chart_WorstEquity", CK::Percentile,
     "Worst Equity Level ($) Distribution", "Percentile", "Worst Equity Level ($)"},
    {"TabSheet_OriginalPos_Dist", "Position Data", "Chart_OriginalPos_Dist", CK::Histogram,
     "Input Position Data Profit/Loss ($) Distribution", "Return Per Unit Position ($)",
     "Times Happened"},
};

// Splits "folder/name" at its last "/": the folder without trailing "/" (the root stays "/")
// and the name.
void splitPath(const QString& path, QString& folder, QString& name) {
    // Worked cases: "/data/pos.txt" has its slash at 5, giving folder "/data" and name "pos.txt".
    // "/pos.txt" has it at 0, giving folder "/". "pos.txt" has none, giving an empty folder and
    // the whole text as name. "dir/" gives folder "dir" and an empty name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        folder.clear();
        name = path;
        return;
    }
    folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    name = path.mid(slash + 1);
}

// Trims, then parses: " 120 " gives 120, while "12a" or "" fails and gives 0. A missing or
// malformed key in the state file therefore reads as 0.
int intOrZero(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}
}  // namespace

// Order matters. createSettingsControls must fill m_controls before the page builders fetch from
// it. buildMenu must create m_showTitle and m_showLegend before FormCreate's LoadWindowState sets
// them. connectClickRules runs after the pages exist. FormCreate runs last because it selects
// m_setupPage.
TMonteCarloForm::TMonteCarloForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MonteCarloForm"));
    // The SansSerif hint lets font matching fall back to a sans serif face where Verdana isn't
    // installed.
    QFont verdana(QStringLiteral("Verdana"), 8);
    verdana.setStyleHint(QFont::SansSerif);
    setFont(verdana);

    createSettingsControls();
    buildMenu();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel_Main"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopPanel());

    auto* chartPanel = new QWidget(central);
    chartPanel->setObjectName(QStringLiteral("Panel_Chart"));
    auto* chartLayout = new QVBoxLayout(chartPanel);
    chartLayout->setContentsMargins(2, 0, 2, 2);
    m_pages = new QTabWidget(chartPanel);
    m_pages->setObjectName(QStringLiteral("PC_SimResults"));
    m_pages->setDocumentMode(false);
    // Scroll buttons let the tab bar stay usable if the ten tabs still overflow the width.
    m_pages->setUsesScrollButtons(true);
    // Ten pages share the window's minimum width: keep the tabs narrow enough to all show.
    m_pages->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 4px 6px; border: 1px solid palette(mid); border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button);"
        " margin-right: 1px; }"
        "QTabBar::tab:selected { background: palette(window); font-weight: bold; }"
        "QTabBar::tab:!selected { margin-top: 2px; }"
        "QTabWidget::pane { border: 1px solid palette(mid); top: -1px; }"));
    // Settings is tab 0. FormCreate and focusAndSelect bring it forward through m_setupPage rather
    // than by index.
    m_pages->addTab(buildSettingsPage(), QStringLiteral("Settings"));
    // Adds the nine chart tabs after Settings, in kChartPages order.
    buildChartPages();
    chartLayout->addWidget(m_pages);
    layout->addWidget(chartPanel, 1);
    setCentralWidget(central);

    // Connected only now, so the checked states set while building raise no click rules.
    connectClickRules();
    FormCreate();
}

TMonteCarloForm::~TMonteCarloForm() = default;

// ---------------------------------------------------------------------------------------------
// Make-up

void TMonteCarloForm::createSettingsControls() {
    // Makes one parentless widget for each entry, with its default text, checked and enabled
    // states. Each widget gets its parent when a page builder puts it into a layout.
    for (const TControlDefault& d : TFormDefaults::controls()) {
        const QString name = QLatin1String(d.name);
        const QString text = QString::fromUtf8(d.text);
        QWidget* w = nullptr;
        switch (d.kind) {
            case ControlKind::Edit: {
                auto* e = new QLineEdit(text);
                w = e;
                break;
            }
            case ControlKind::CheckBox: {
                auto* c = new QCheckBox(text);
                c->setChecked(d.checked);
                w = c;
                break;
            }
            // The Button kind is fixed to 28 px wide, small enough to sit at the end of a line
            // edit's row.
            case ControlKind::RadioButton: {
                auto* r = new QRadioButton(text);
                // The radio groups are kept by the click rules, which must also be able to
                // leave a group with no button checked.
                r->setAutoExclusive(false);
                r->setChecked(d.checked);
                w = r;
                break;
            }
            case ControlKind::Label:
                w = new QLabel(text);
                break;
            case ControlKind::Button: {
                auto* b = new QPushButton(text);
                b->setFixedWidth(28);
                w = b;
                break;
            }
        }
        // The object name is both the m_controls key and what findChild and the rule tables use.
        w->setObjectName(name);
        w->setEnabled(d.enabled);
        m_controls.insert(name, w);
    }
    // Label1 sits beside the equity curves checkbox on the Options page. The cast leaves it
    // unstyled if it is missing or is not a label.
    if (auto* warning = qobject_cast<QLabel*>(m_controls.value(QStringLiteral("Label1")))) {
        warning->setStyleSheet(QStringLiteral("color: red;"));
    }
    // Both edits are declared as Edit kind in the defaults, so they are line edits. The
    // placeholders show only while they are empty.
    static_cast<QLineEdit*>(m_controls.value(QStringLiteral("Edit_Chart")))
        ->setPlaceholderText(QStringLiteral("Chart"));
    static_cast<QLineEdit*>(m_controls.value(QStringLiteral("Edit_System")))
        ->setPlaceholderText(QStringLiteral("System"));
}

// Names the action and registers it so menuItem() can find it. A null handler means the caller
// connects the action itself, as the checkable chart items do.
QAction* TMonteCarloForm::addItem(QMenu* menu, const char* name, const QString& caption,
                                  void (TMonteCarloForm::*handler)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (handler != nullptr) connect(a, &QAction::triggered, this, handler);
    m_menuItems.insert(a->objectName(), a);
    return a;
}

void TMonteCarloForm::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // A hidden "*" action, registered under MM_XP so menuItem() can still return it.
    auto* xp = new QAction(QStringLiteral("*"), this);
    xp->setObjectName(QStringLiteral("MM_XP"));
    xp->setVisible(false);
    bar->addAction(xp);
    m_menuItems.insert(xp->objectName(), xp);

    // The menu and its menuAction share one name, and the action is stored. menuItem("File1") thus
    // returns the action that shows, hides or enables the whole menu.
    auto addMenu = [&](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        m_menuItems.insert(QLatin1String(name), m->menuAction());
        return m;
    };
    using F = TMonteCarloForm;

    QMenu* file = addMenu("File1", QStringLiteral("&File"));
    addItem(file, "Open1", QStringLiteral("Open ..."), &F::Open1Click);
    addItem(file, "Save1", QStringLiteral("Save"), &F::Save1Click);
    addItem(file, "SaveAs1", QStringLiteral("Save As ..."), &F::SaveAs1Click);
    file->addSeparator();
    addItem(file, "PrinterSetup1", QStringLiteral("Printer Setup ..."), &F::PrinterSetup1Click);
    addItem(file, "Print1", QStringLiteral("Print Chart"), &F::Print1Click);
    file->addSeparator();
    addItem(file, "SaveChartAs1", QStringLiteral("Save Chart As ..."), &F::SaveChartAs1Click);
    addItem(file, "CopyChartToClipboard1", QStringLiteral("Copy Chart To Clipboard"),
            &F::CopyChartToClipboard1Click);
    file->addSeparator();
    addItem(file, "Exi1", QStringLiteral("Exit"), &F::Exi1Click);

    QMenu* sim = addMenu("Simulation1", QStringLiteral("&Simulation"));
    addItem(sim, "Start1", QStringLiteral("Start"), &F::Start1Click);
    addItem(sim, "Clear1", QStringLiteral("Clear All"), &F::Clear1Click);

    // Qt toggles a checkable item before it reports the trigger, so the handlers only apply.
    QMenu* chartMenu = addMenu("Chart1", QStringLiteral("&Chart"));
    // Connected straight to ApplyChartTitles, which reads the state Qt has just toggled.
    m_showTitle = addItem(chartMenu, "MI_Showtitle", QStringLiteral("Show Title"), nullptr);
    m_showTitle->setCheckable(true);
    connect(m_showTitle, &QAction::triggered, this, &F::ApplyChartTitles);
    m_showLegend = addItem(chartMenu, "MI_ShowLegend", QStringLiteral("Show Legend"), nullptr);
    m_showLegend->setCheckable(true);
    connect(m_showLegend, &QAction::triggered, this, &F::ApplyChartLegends);

    QMenu* tool = addMenu("Menu_Tool", QStringLiteral("&Tool"));
    // Of the menu handlers, only this import, the run, clear, exit and chart items do work; the
    // others show the "not available yet" message.
    addItem(tool, "ConvertCorvantisSystemPerformanceFile1",
            QStringLiteral("Import Corvantis System Performance File ..."),
            &F::ConvertCorvantisSystemPerformanceFile1Click);
    addItem(tool, "ImportCorvantisChartSystemPositionsData1",
            QStringLiteral("Import Corvantis Chart / System Positions Data ..."),
            &F::ImportCorvantisChartSystemPositionsData1Click);

    QMenu* help = addMenu("Help1", QStringLiteral("&Help"));
    addItem(help, "Content1", QStringLiteral("Content"), &F::Content1Click);
    help->addSeparator();
    addItem(help, "ArdenvaleHomePage1", QStringLiteral("Ardenvale Home Page"),
            &F::ArdenvaleHomePage1Click);
    addItem(help, "About1", QStringLiteral("About Varsolo ..."), &F::About1Click);
}

// The run buttons sit in a 2×2 grid with the progress bar spanning row 2 below them. The stretch
// pushes the banner to the right edge. The buttons and the bar also go into m_controls, so the
// enabling rules can reach them by name.
QWidget* TMonteCarloForm::buildTopPanel() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel_Top"));
    panel->setFixedHeight(kTopPanelHeight);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 5, 5, 5);
    layout->setSpacing(8);

    auto* frame = new QFrame(panel);
    frame->setObjectName(QStringLiteral("Frame_RunButtons"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto makeButton = [&](const char* name, const QString& caption, int row, int col,
                          void (TMonteCarloForm::*handler)()) {
        auto* b = new QPushButton(caption, frame);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(96);
        connect(b, &QPushButton::clicked, this, handler);
        grid->addWidget(b, row, col);
        m_controls.insert(b->objectName(), b);
    };
    makeButton("Button_Start", QStringLiteral("Start"), 0, 0, &TMonteCarloForm::Button_StartClick);
    makeButton("Button_Clear", QStringLiteral("Clear All"), 0, 1,
               &TMonteCarloForm::Button_ClearClick);
    makeButton("Button_Print", QStringLiteral("Print Chart"), 1, 0,
               &TMonteCarloForm::Button_PrintClick);
    makeButton("Button_Copy2Clipboard", QStringLiteral("Copy Chart"), 1, 1,
               &TMonteCarloForm::Button_Copy2ClipboardClick);
    m_progress = new QProgressBar(frame);
    m_progress->setObjectName(QStringLiteral("PB_TrialRun"));
    // A range of 0 to 100 makes setProgress take a percentage.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(14);
    grid->addWidget(m_progress, 2, 0, 1, 2);
    m_controls.insert(m_progress->objectName(), m_progress);
    layout->addWidget(frame);
    layout->addStretch(1);

    m_banner = new TBannerWidget(panel);
    m_banner->setObjectName(QStringLiteral("Image_Ardenvale"));
    layout->addWidget(m_banner, 0, Qt::AlignVCenter);
    return panel;
}

// The pager's pages, in order, are Data Source, Pre-Processing, Settings, Options and Position
// Sizing. focusAndSelect asks the pager which page holds a control and turns to it.
QWidget* TMonteCarloForm::buildSettingsPage() {
    m_setupPage = new QWidget;
    m_setupPage->setObjectName(QStringLiteral("TabSheet_Setup"));
    auto* layout = new QVBoxLayout(m_setupPage);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pager = new TSettingsPager(m_setupPage);
    m_pager->setObjectName(QStringLiteral("AdvOfficePager1"));
    m_pager->addPage(QStringLiteral("Data Source"), buildDataSourcePage());
    m_pager->addPage(QStringLiteral("Pre-Processing"), buildPreProcessingPage());
    m_pager->addPage(QStringLiteral("Settings"), buildRunSettingsPage());
    m_pager->addPage(QStringLiteral("Options"), buildOptionsPage());
    m_pager->addPage(QStringLiteral("Position Sizing"), buildSizingPage());
    m_pager->setCurrentIndex(0);
    layout->addWidget(m_pager);
    return m_setupPage;
}

namespace {
// Every settings page uses the same margins and spacing, so the pages line up when the pager
// switches between them.
QGridLayout* pageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    return grid;
}

// Gives all spare space to the first empty row and column past the used ones, so the controls stay
// packed at the top left. For example, the data source page uses rows 0 to 8, so row 9 stretches.
void finishGrid(QGridLayout* grid, int rows, int columns) {
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(columns, 1);
}

// Fixes the width of line edits only; other widgets pass through untouched, so callers can hand it
// any control.
void numberEdit(QWidget* w, int width = 80) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setFixedWidth(width);
}
}  // namespace

// Each of the four source radio buttons spans the full width from column 0. Its inputs start one
// column in, and the 16 px minimum on column 0 gives that indent.
QWidget* TMonteCarloForm::buildDataSourcePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page_DataSource"));
    auto c = [this](const char* n) { return m_controls.value(QLatin1String(n)); };
    QGridLayout* g = pageGrid(page);
    g->setColumnMinimumWidth(0, 16);

    g->addWidget(c("RB_CorvantisChartSystem"), 0, 0, 1, 6);
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(c("Edit_Chart"), 1);
    chartRow->addWidget(c("Edit_System"), 1);
    chartRow->addWidget(c("Button_CorvantisChartSystem"));
    g->addLayout(chartRow, 1, 1, 1, 5);

    g->addWidget(c("RB_Position_SysPerformanceFile"), 2, 0, 1, 6);
    auto* perfRow = new QHBoxLayout;
    perfRow->addWidget(c("Edit_SysPerformance"), 1);
    perfRow->addWidget(c("Button_BrowsePerformance"));
    g->addLayout(perfRow, 3, 1, 1, 5);

    g->addWidget(c("RB_Position_File"), 4, 0, 1, 6);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(c("Edit_PosFile"), 1);
    fileRow->addWidget(c("Button_BrowseFile"));
    g->addLayout(fileRow, 5, 1, 1, 5);

    g->addWidget(c("RB_Position_StaticModel"), 6, 0, 1, 6);
    g->addWidget(c("Label_Winners"), 7, 1);
    g->addWidget(c("Edit_Winners"), 7, 2);
    g->addWidget(c("Label_WinningAmount"), 7, 3);
    g->addWidget(c("Edit_WinningAmount"), 7, 4);
    g->addWidget(c("Label_Losers"), 8, 1);
    g->addWidget(c("Edit_Losers"), 8, 2);
    g->addWidget(c("Label_LosingAmount"), 8, 3);
    g->addWidget(c("Edit_LosingAmount"), 8, 4);
    for (const char* e :
         {"Edit_Winners", "Edit_Losers", "Edit_WinningAmount", "Edit_LosingAmount"}) {
        numberEdit(c(e));
    }
    finishGrid(g, 9, 5);
    return page;
}

QWidget* TMonteCarloForm::buildPreProcessingPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page_PreProcessing"));
    auto c = [this](const char* n) { return m_controls.value(QLatin1String(n)); };
    QGridLayout* g = pageGrid(page);
    // Each row holds a checkbox, its edit and an optional trailing label; nullptr means the row
    // has no third cell.
    const char* rows[][3] = {{"CB_CutBestWinners", "Edit_CutWinnerPct", "Label14"},
                             {"CB_CutWorstLosers", "Edit_CutLoserPct", "Label15"},
                             {"CB_TransactionCost", "Edit_UnitTransactionCost", nullptr},
                             {"CB_PriceMultiple", "Edit_UnitValue", nullptr}};
    int r = 0;
    for (const auto& row : rows) {
        g->addWidget(c(row[0]), r, 0);
        g->addWidget(c(row[1]), r, 1);
        numberEdit(c(row[1]));
        if (row[2] != nullptr) g->addWidget(c(row[2]), r, 2);
        ++r;
    }
    finishGrid(g, r, 3);
    return page;
}

QWidget* TMonteCarloForm::buildRunSettingsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page_RunSettings"));
    auto c = [this](const char* n) { return m_controls.value(QLatin1String(n)); };
    QGridLayout* g = pageGrid(page);
    // Four label and edit rows; the estimate button goes in row 0, column 2, beside the trades
    // edit.
    const char* rows[][2] = {{"L_Trades", "Edit_Trades"},
                             {"L_Trials", "Edit_Trials"},
                             {"L_StartingCapital", "Edit_StartingCapital"},
                             {"L_MinimumCapital", "Edit_MinimumCapital"}};
    int r = 0;
    for (const auto& row : rows) {
        g->addWidget(c(row[0]), r, 0);
        g->addWidget(c(row[1]), r, 1);
        numberEdit(c(row[1]), 100);
        ++r;
    }
    g->addWidget(c("Button_EstimatePositionsPerTrial"), 0, 2);
    finishGrid(g, r, 3);
    return page;
}

QWidget* TMonteCarloForm::buildOptionsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page_Options"));
    auto c = [this](const char* n) { return m_controls.value(QLatin1String(n)); };
    QGridLayout* g = pageGrid(page);
    g->addWidget(c("CB_EquityCurves_Enable"), 0, 0, 1, 2);
    g->addWidget(c("Label1"), 0, 2);
    // The seed label and edit start at column 1, under the checkbox text, indented by column 0's
    // 16 px minimum.
    g->addWidget(c("CB_UseRandomSeed"), 1, 0, 1, 2);
    g->setColumnMinimumWidth(0, 16);
    auto* seedRow = new QHBoxLayout;
    seedRow->setSpacing(8);
    seedRow->addWidget(c("Label_SeedValue"));
    seedRow->addWidget(c("Edit_SeedValue"));
    seedRow->addStretch(1);
    numberEdit(c("Edit_SeedValue"), 100);
    g->addLayout(seedRow, 2, 1, 1, 2);
    finishGrid(g, 3, 3);
    return page;
}

// The layout is derived from TFormRules, not fixed. The radio group of RB_Sizing_Fixed lists the
// models, and controlsEnabledBy lists each model's controls, four cells to a grid line.
QWidget* TMonteCarloForm::buildSizingPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page_PositionSizing"));
    QGridLayout* g = pageGrid(page);
    // Each model: its button, then its label and edit pairs, two pairs to a line.
    g->setVerticalSpacing(3);
    g->setColumnMinimumWidth(0, 150);
    int r = 0;
    for (const QString& radio : TFormRules::radioGroupOf(QStringLiteral("RB_Sizing_Fixed"))) {
        // Between models, r++ uses row r as a 4 px spacer, then moves past it. The first model, at
        // r == 0, gets none.
        if (r > 0) g->setRowMinimumHeight(r++, 4);
        g->addWidget(m_controls.value(radio), r, 0, Qt::AlignTop);
        int col = 1;
        for (const QString& name : TFormRules::controlsEnabledBy(radio)) {
            QWidget* w = m_controls.value(name);
            numberEdit(w, 70);
            g->addWidget(w, r, col++);
            // Trace with six controls: the first four fill columns 1 to 4, then col reaches 5,
            // resets and moves down a row. The last two take columns 1 and 2. Col then stands at
            // 3, so the check after the loop moves down once more. With exactly four, the reset
            // has already moved down, col is 1, and no blank row follows.
            if (col == 5) {
                col = 1;
                ++r;
            }
        }
        if (col != 1) ++r;
    }
    finishGrid(g, r, 5);
    return page;
}

// Each chart fills its own page. m_charts keeps the tab order, which the Apply* loops and
// PublishRun iterate. m_chartsByName serves lookups by object name.
void TMonteCarloForm::buildChartPages() {
    for (const ChartPage& p : kChartPages) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(p.page));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* chart =
            new TResultChart(p.kind, QString::fromUtf8(p.title), QString::fromUtf8(p.bottomTitle),
                             QString::fromUtf8(p.leftTitle), page);
        chart->setObjectName(QLatin1String(p.chart));
        layout->addWidget(chart);
        m_pages->addTab(page, QString::fromUtf8(p.caption));
        m_charts.append(chart);
        m_chartsByName.insert(chart->objectName(), chart);
    }
}

// Uses clicked, which Qt emits for user clicks but not for setChecked. Rule code that sets boxes
// through setCheckedRaw therefore does not re-enter these handlers.
void TMonteCarloForm::connectClickRules() {
    for (const TControlDefault& d : TFormDefaults::controls()) {
        const QString name = QLatin1String(d.name);
        auto* button = qobject_cast<QAbstractButton*>(m_controls.value(name));
        // Labels and line edits are not buttons and are skipped. Default entries of the Button
        // kind get their handlers from the table below.
        if (button == nullptr) continue;
        if (d.kind == ControlKind::RadioButton) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, name] { radioButtonClicked(name); });
        } else if (d.kind == ControlKind::CheckBox) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, name] { checkBoxClicked(name); });
        }
    }
    using F = TMonteCarloForm;
    const std::pair<const char*, void (F::*)()> buttons[] = {
        {"Button_CorvantisChartSystem", &F::Button_CorvantisChartSystemClick},
        {"Button_EstimatePositionsPerTrial", &F::Button_EstimatePositionsPerTrialClick},
        {"Button_BrowseFile", &F::Button_BrowseFileClick},
        {"Button_BrowsePerformance", &F::Button_BrowsePerformanceClick},
    };
    for (const auto& [name, handler] : buttons) {
        // A name that is missing, or not a push button, is skipped without connecting.
        if (auto* b = qobject_cast<QPushButton*>(m_controls.value(QLatin1String(name)))) {
            connect(b, &QPushButton::clicked, this, handler);
        }
    }
}

void TMonteCarloForm::radioButtonClicked(const QString& name) {
    // A click always leaves its button checked (a click on a checked one would otherwise
    // toggle it off, since the group is kept here rather than by Qt).
    for (const QString& other : TFormRules::radioGroupOf(name)) {
        if (other != name) setCheckedRaw(other, false);
    }
    setCheckedRaw(name, true);
    TFormRules::runClickRule(*this, name);
}

void TMonteCarloForm::checkBoxClicked(const QString& name) {
    // Qt has already toggled the box when clicked arrives, so the rule sees the new state.
    TFormRules::runClickRule(*this, name);
}

// ---------------------------------------------------------------------------------------------
// Creation, first show, closing

void TMonteCarloForm::FormCreate() {
    // The designed client area; Qt keeps the window frame outside it.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    // Set after the resize, so a saved size smaller than the minimum is still held to it.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    TasWindowSizeAdjuster::Instance().AdjustWindowSize(this);
    setWindowTitle(QStringLiteral("Varsolo"));
    // Every start opens on the Settings tab, whatever tab was last shown.
    m_pages->setCurrentWidget(m_setupPage);

    const TDirectoryControl& dirs = TDirectoryControl::Instance();
    m_programFolder = dirs.ProgramFolder();
    // Lets FormShow do its one-time work on the first show only.
    m_firstShow = true;
    m_currentSettingFile.clear();

    // Makes the Settings and Positions folders under the data base folder. mkpath also creates
    // missing parents and succeeds when the folder exists. An empty path from BuildPath is
    // skipped.
    for (const char* sub : {"Settings", "Positions"}) {
        const QString folder = dirs.BuildPath(TDirectoryControl::DataBase, {QLatin1String(sub)});
        if (!folder.isEmpty()) QDir().mkpath(folder);
    }
    // Runs last, so a saved position and size override the designed size set above.
    LoadWindowState();
}

// Applies the enabling rules to the default states. It also applies the chart switches whose
// checkmarks LoadWindowState has just set.
void TMonteCarloForm::FormShow() {
    if (!m_firstShow) return;
    m_firstShow = false;
    UpdateSizingControls();
    UpdateDataSourceControls();
    ApplyChartColors();
    ApplyChartTitles();
    ApplyChartLegends();
}

void TMonteCarloForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring from
    // minimized. The first show comes from show() and is not spontaneous; m_firstShow stops later
    // non-spontaneous ones from repeating the work.
    if (!event->spontaneous()) FormShow();
}

void TMonteCarloForm::closeEvent(QCloseEvent* event) {
    // Saved on every close, and the close is always accepted.
    SaveWindowState();
    event->accept();
}

// The state file lives in the data base folder under the name Startup.ini.
QString TMonteCarloForm::WindowStatePath() {
    return TDirectoryControl::Instance().BuildPath(TDirectoryControl::DataBase,
                                                   {QStringLiteral("Startup.ini")});
}

void TMonteCarloForm::LoadWindowState() {
    const QString path = WindowStatePath();
    // With no state file, the window goes to the screen origin at its designed size, with chart
    // titles and legends off.
    if (!QFileInfo::exists(path)) {
        move(0, 0);
        m_showTitle->setChecked(false);
        m_showLegend->setChecked(false);
        return;
    }
    TKeyValueText ini;
    // If reading fails, the position and the designed size stay as FormCreate left them. The
    // switches stay as created, unchecked.
    if (!ini.readFile(path)) return;
    move(intOrZero(ini.value(u"Window_Left")), intOrZero(ini.value(u"Window_Top")));
    // Qt holds the size within the window's minimum, so 0 gives the minimum.
    resize(intOrZero(ini.value(u"Window_Width")), intOrZero(ini.value(u"Window_Height")));
    // Only the exact text "T" turns a switch on; "F", a missing key or anything else turns it off.
    m_showTitle->setChecked(ini.value(u"Chart_Title") == QLatin1String("T"));
    m_showLegend->setChecked(ini.value(u"Chart_Legend") == QLatin1String("T"));
}

void TMonteCarloForm::SaveWindowState() {
    // Position is the frame's corner and size the window without its frame: what move() and
    // resize() take back on the next start.
    TKeyValueText ini;
    // Writes six keys: left, top, width, height, and "T" or "F" for each chart switch, matching
    // what LoadWindowState reads.
    ini.append(QStringLiteral("Window_Left"), QString::number(x()));
    ini.append(QStringLiteral("Window_Top"), QString::number(y()));
    ini.append(QStringLiteral("Window_Width"), QString::number(width()));
    ini.append(QStringLiteral("Window_Height"), QString::number(height()));
    const QString t = QStringLiteral("T");
    const QString f = QStringLiteral("F");
    ini.append(QStringLiteral("Chart_Title"), m_showTitle->isChecked() ? t : f);
    ini.append(QStringLiteral("Chart_Legend"), m_showLegend->isChecked() ? t : f);
    ini.writeFile(WindowStatePath());
}

// ---------------------------------------------------------------------------------------------
// Chart switches

void TMonteCarloForm::ApplyChartTitles() {
    // rpQueuedReplot asks QCustomPlot to redraw from the event loop, so the requests merge into
    // one redraw per chart.
    const bool shown = m_showTitle->isChecked();
    for (TResultChart* c : m_charts) {
        c->setTitleShown(shown);
        c->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TMonteCarloForm::ApplyChartLegends() {
    const bool shown = m_showLegend->isChecked();
    for (TResultChart* c : m_charts) {
        // Only percentile charts change their legend here; the equity curve and histogram charts
        // keep whatever legend they have.
        if (c->kind() != TResultChart::Kind::Percentile) continue;
        c->setLegendShown(shown);
        c->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TMonteCarloForm::ApplyChartColors() {
    // Styled controls throughout under Qt: the charts take white.
    for (TResultChart* c : m_charts) {
        c->setChartColor(Qt::white);
        c->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TMonteCarloForm::ThemeChanged() { ApplyChartColors(); }

// ---------------------------------------------------------------------------------------------
// Enabling

void TMonteCarloForm::UpdateSizingControls() { TFormRules::updateSizingControls(*this); }

void TMonteCarloForm::UpdateDataSourceControls() { TFormRules::updateDataSourceControls(*this); }

// ---------------------------------------------------------------------------------------------
// TSettingsForm

QWidget* TMonteCarloForm::control(const QString& name) const {
    // Controls in m_controls come first. Any other named child, such as a page, the pager or a
    // chart, falls back to findChild.
    if (QWidget* w = m_controls.value(name)) return w;
    // findChild with an empty name matches any QWidget child, so an empty name returns null here
    // instead.
    if (name.isEmpty()) return nullptr;
    return findChild<QWidget*>(name);
}

QAction* TMonteCarloForm::menuItem(const QString& name) const { return m_menuItems.value(name); }

TResultChart* TMonteCarloForm::chart(const QString& name) const {
    return m_chartsByName.value(name);
}

// The current tab's first TResultChart descendant, or null if the page holds none.
TResultChart* TMonteCarloForm::activeChart() const {
    QWidget* page = m_pages->currentWidget();
    return page != nullptr ? page->findChild<TResultChart*>() : nullptr;
}

QString TMonteCarloForm::controlText(const QString& name) const {
    QWidget* w = control(name);
    // Gives line edit text, button captions and label text in turn. A missing control or any other
    // widget type gives an empty string.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

void TMonteCarloForm::setControlText(const QString& name, const QString& text) {
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    }
}

bool TMonteCarloForm::isChecked(const QString& name) const {
    auto* b = qobject_cast<QAbstractButton*>(control(name));
    // False for a missing control and for buttons that can't be checked, such as plain push
    // buttons.
    return b != nullptr && b->isCheckable() && b->isChecked();
}

void TMonteCarloForm::setCheckedRaw(const QString& name, bool checked) {
    auto* b = qobject_cast<QAbstractButton*>(control(name));
    // setChecked emits toggled but not clicked, so the click rules are not re-run. Non-checkable
    // and missing controls are ignored.
    if (b != nullptr && b->isCheckable()) b->setChecked(checked);
}

bool TMonteCarloForm::isControlEnabled(const QString& name) const {
    QWidget* w = control(name);
    return w != nullptr && w->isEnabled();
}

void TMonteCarloForm::setControlEnabled(const QString& name, bool enabled) {
    // A missing name is ignored.
    if (QWidget* w = control(name)) w->setEnabled(enabled);
}

void TMonteCarloForm::focusAndSelect(const QString& name) {
    QWidget* w = control(name);
    if (w == nullptr) return;
    // If the control sits on a pager page, that page and the Settings tab come forward, even when
    // the control can't then take focus.
    const int page = m_pager->pageIndexOf(w);
    if (page >= 0) {
        m_pager->setCurrentIndex(page);
        m_pages->setCurrentWidget(m_setupPage);
    }
    if (!w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return;
    w->setFocus(Qt::OtherFocusReason);
    // Selecting the whole text lets the user overwrite a bad value at once.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

MessageResult TMonteCarloForm::showMessage(const QString& text, MessageKind kind,
                                           MessageButtons buttons, MessageButtons defaultButton) {
    // MsgButton::None as the default button means the plain dialog without a preset default.
    if (defaultButton == MsgButton::None) return AVMessageDlg(text, kind, buttons, this);
    return AVMessageDlgDefault(text, kind, buttons, defaultButton, this);
}

void TMonteCarloForm::setProgress(int percent) {
    m_progress->setValue(percent);
    // repaint() paints at once instead of waiting for the event loop. The bar therefore moves
    // during a run, which executes inside RunSimulation's call.
    m_progress->repaint();
}

// ---------------------------------------------------------------------------------------------
// The run and the charts

void TMonteCarloForm::RunSimulation() {
    // Only a Done outcome reaches the charts; any other status leaves them as they are.
    const TRunOutcome outcome = TSettingsRun::run(*this, nullptr);
    if (outcome.status == TRunOutcome::Status::Done) PublishRun(outcome);
}

void TMonteCarloForm::PublishRun(const TRunOutcome& o) {
    auto c = [this](const char* n) { return m_chartsByName.value(QLatin1String(n)); };
    // The equity curves chart is fed only when the outcome carries curves.
    if (o.hasEquityCurves) c("Chart_EquityCurves")->addEquityCurves(o.curvePoints, o.curveStart);

    // Each table row names a chart and a result column, so the percentile charts are filled from
    // the table rather than one by one.
    for (const TResultColumnInfo& row : TResultColumnTable::rows())
        m_chartsByName.value(row.chart)->addPercentileSeries(o.column(row.column), o.title, 0.0);
    c("Chart_OriginalPos_Dist")->plotHistogram(o.histogram);

    for (TResultChart* chart : m_charts) {
        // When there are no curves, the equity curves chart got no new data and is not redrawn.
        if (chart->kind() == TResultChart::Kind::EquityCurves && !o.hasEquityCurves) continue;
        chart->replot();
    }
}

void TMonteCarloForm::ClearAllCharts() {
    // These are all nine charts of kChartPages. Each is cleared, then all are redrawn at once.
    for (const char* n : {"Chart_EquityDistribution", "Chart_MaxDD_Dist", "Chart_MaxDDPct_Dist",
                          "Chart_EquityCurves", "Chart_OriginalPos_Dist", "Chart_MaxWinRun",
                          "Chart_MaxLoseRun", "Chart_WorstEquity", "Chart_ProfitDistribution"}) {
        m_chartsByName.value(QLatin1String(n))->clearChart();
    }
    for (TResultChart* chart : m_charts) chart->replot();
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TMonteCarloForm::Button_StartClick() { RunSimulation(); }
void TMonteCarloForm::Start1Click() { RunSimulation(); }
void TMonteCarloForm::Button_ClearClick() { ClearAllCharts(); }
void TMonteCarloForm::Clear1Click() { ClearAllCharts(); }
void TMonteCarloForm::Exi1Click() { close(); }

void TMonteCarloForm::MI_ShowtitleClick() {
    // Flips the checkmark itself, then applies it, unlike the triggered path where Qt has already
    // flipped it.
    m_showTitle->setChecked(!m_showTitle->isChecked());
    ApplyChartTitles();
}

void TMonteCarloForm::MI_ShowLegendClick() {
    m_showLegend->setChecked(!m_showLegend->isChecked());
    ApplyChartLegends();
}

void TMonteCarloForm::notAvailableYet() {
    // An information message with a single Abort button.
    AVMessageDlg(kNotAvailable, MessageKind::Information, MsgButton::Abort, this);
}

void TMonteCarloForm::Button_PrintClick() { notAvailableYet(); }
void TMonteCarloForm::Print1Click() { notAvailableYet(); }
void TMonteCarloForm::Button_Copy2ClipboardClick() { notAvailableYet(); }
void TMonteCarloForm::CopyChartToClipboard1Click() { notAvailableYet(); }
void TMonteCarloForm::SaveChartAs1Click() { notAvailableYet(); }
void TMonteCarloForm::PrinterSetup1Click() { notAvailableYet(); }
void TMonteCarloForm::Open1Click() { notAvailableYet(); }
void TMonteCarloForm::Save1Click() { notAvailableYet(); }
void TMonteCarloForm::SaveAs1Click() { notAvailableYet(); }
void TMonteCarloForm::ImportCorvantisChartSystemPositionsData1Click() { notAvailableYet(); }
void TMonteCarloForm::Content1Click() { notAvailableYet(); }
void TMonteCarloForm::ArdenvaleHomePage1Click() { notAvailableYet(); }
void TMonteCarloForm::About1Click() { notAvailableYet(); }
void TMonteCarloForm::Button_CorvantisChartSystemClick() { notAvailableYet(); }
void TMonteCarloForm::Button_EstimatePositionsPerTrialClick() { notAvailableYet(); }

// ---------------------------------------------------------------------------------------------
// File pickers

void TMonteCarloForm::setFileDialogRunner(FileDialogRunner runner) {
    // When a runner is set, both dialog helpers hand it the prepared dialog and return its string
    // instead of calling exec().
    m_fileDialogRunner = std::move(runner);
}

QString TMonteCarloForm::runFileDialog(const QString& title, const QString& folder,
                                       const QString& fileName, QFileDialog::FileMode mode) {
    // One open dialog is made on first use and kept for later calls.
    if (m_openDialog == nullptr) {
        m_openDialog = new QFileDialog(this);
        m_openDialog->setObjectName(QStringLiteral("OpenDialog1"));
        m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    QFileDialog& dlg = *m_openDialog;
    // Mode, title, filter, folder and file are reset on every call, so nothing from an earlier use
    // carries over.
    dlg.setFileMode(mode);
    dlg.setWindowTitle(title);
    dlg.setNameFilter(QString());
    dlg.setDirectory(folder);
    dlg.selectFile(fileName);
    if (m_fileDialogRunner) return m_fileDialogRunner(dlg);
    if (dlg.exec() != QDialog::Accepted) return {};
    // Returns the first selected path, or an empty string when the dialog is cancelled.
    return dlg.selectedFiles().value(0);
}

QString TMonteCarloForm::runSaveDialog(const QString& title, const QString& folder,
                                       const QString& fileName) {
    if (m_saveDialog == nullptr) {
        m_saveDialog = new QFileDialog(this);
        m_saveDialog->setObjectName(QStringLiteral("SaveDialog1"));
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setFileMode(QFileDialog::AnyFile);
        // Choosing an existing file raises no prompt; the chosen path is returned as is.
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    QFileDialog& dlg = *m_saveDialog;
    dlg.setWindowTitle(title);
    dlg.setNameFilter(QString());
    // The default suffix is cleared, so no extension is added to a name typed without one.
    dlg.setDefaultSuffix(QString());
    dlg.setDirectory(folder);
    dlg.selectFile(fileName);
    if (m_fileDialogRunner) return m_fileDialogRunner(dlg);
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.selectedFiles().value(0);
}

// Tool > Import: converts a system performance file into a positions text file. The data
// source settings are left as they are; a successful import says nothing.
void TMonteCarloForm::ConvertCorvantisSystemPerformanceFile1Click() {
    const QString editText = controlText(QStringLiteral("Edit_SysPerformance"));
    const TDirectoryControl& dirs = TDirectoryControl::Instance();
    // The starting folder and file name come from the performance edit's text, with the data
    // folder and program folder passed as fallbacks.
    const QString source = runFileDialog(
        QStringLiteral("Import System Performance File"),
        TPerformanceFileImport::sourceDialogFolder(editText, dirs.DataFolder(), m_programFolder),
        TPerformanceFileImport::sourceDialogFileName(editText), QFileDialog::AnyFile);
    // Cancelling either dialog ends the import with nothing written.
    if (source.isEmpty()) return;
    const QString target = runSaveDialog(
        QStringLiteral("Save Position Data As"),
        dirs.BuildPath(TDirectoryControl::DataBase, {QStringLiteral("Positions")}), QString());
    if (target.isEmpty()) return;
    const TPerformanceFileImport::Result result = TPerformanceFileImport::run(source, target);
    // Only a failure shows a message, carrying the text the importer returned.
    if (!result.ok) AVMessageDlg(result.message, MessageKind::Information, MsgButton::Abort, this);
}

void TMonteCarloForm::Button_BrowseFileClick() {
    auto* edit = static_cast<QLineEdit*>(m_controls.value(QStringLiteral("Edit_PosFile")));
    QString folder;
    QString name;
    // For example, "/home/u/pos.txt" opens in /home/u with pos.txt preselected. An empty edit
    // gives an empty folder, so the Positions folder is used instead.
    splitPath(edit->text(), folder, name);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = TDirectoryControl::Instance().BuildPath(TDirectoryControl::DataBase,
                                                         {QStringLiteral("Positions")});
    }
    const QString picked = runFileDialog(QStringLiteral("Open Position Text File"), folder, name);
    // The edit changes only when a file was picked; cancelling keeps the old path.
    if (!picked.isEmpty()) edit->setText(picked);
}

void TMonteCarloForm::Button_BrowsePerformanceClick() {
    auto* edit = static_cast<QLineEdit*>(m_controls.value(QStringLiteral("Edit_SysPerformance")));
    QString folder;
    QString name;
    splitPath(edit->text(), folder, name);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        const QString data = TDirectoryControl::Instance().DataFolder();
        // Falls back first to the data folder when it exists, then to the program folder.
        folder = !data.isEmpty() && QDir(data).exists() ? data : m_programFolder;
    }
    const QString picked =
        runFileDialog(QStringLiteral("Open System Performance File"), folder, name);
    // As with the positions file, cancelling leaves the edit unchanged.
    if (!picked.isEmpty()) edit->setText(picked);
}
