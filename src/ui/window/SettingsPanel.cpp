/*
 * Creates every settings control from the TFormDefaults table into a hash keyed by object name,
 * lays them out on five pager pages, and hands radio-button and check-box clicks to TFormRules.
 * The constructor's order matters: the controls must be in m_controls before the page builders and
 * connectClickRules look them up by name. Each TSettingsForm override resolves a name through
 * control(), which tries the hash and then the whole window, and dispatches on the widget's type.
 * An unknown name, or a widget of another type, reads as empty or false and ignores writes. Radio
 * groups are kept here by hand rather than by Qt's auto-exclusivity.
 */
#include "ui/window/SettingsPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/ControlNames.h"
#include "settings/FormDefaults.h"
#include "settings/FormRules.h"
#include "ui/support/GeneralUtilities.h"
#include "ui/window/BackgroundRun.h"
#include "ui/window/SettingsPager.h"

namespace {
// Gives each page the same margins and spacing; the grid becomes the page's layout.
QGridLayout* pageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    return grid;
}

// Stretches the spare row and column just past the last ones used, so the controls stay packed at
// the top left as the page grows; finishGrid(g, 9, 5) stretches row 9 and column 5.
void finishGrid(QGridLayout* grid, int rows, int columns) {
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(columns, 1);
}

// Fixes the width only when the widget is a line edit; a label or other kind passes through
// unchanged, so callers can hand it any control from a list.
void numberEdit(QWidget* w, int width = 80) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setFixedWidth(width);
}
}  // namespace

TSettingsPanel::TSettingsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(Ctl::TabSheet_Setup);
    // Must come first: the page builders below and connectClickRules all fetch their widgets from
    // m_controls.
    createSettingsControls();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pager = new TSettingsPager(this);
    m_pager->setObjectName(Ctl::AdvOfficePager1);
    // The order of these calls fixes the pager indices (0 Data Source through 4 Position Sizing)
    // that pageIndexOf reports and focusAndSelect switches to.
    m_pager->addPage(QStringLiteral("Data Source"), buildDataSourcePage());
    m_pager->addPage(QStringLiteral("Pre-Processing"), buildPreProcessingPage());
    m_pager->addPage(QStringLiteral("Settings"), buildRunSettingsPage());
    m_pager->addPage(QStringLiteral("Options"), buildOptionsPage());
    m_pager->addPage(QStringLiteral("Position Sizing"), buildSizingPage());
    m_pager->setCurrentIndex(0);
    layout->addWidget(m_pager);
    // Connected only after every control exists and is placed on its page.
    connectClickRules();
}

// ---------------------------------------------------------------------------------------------
// Make-up

void TSettingsPanel::createSettingsControls() {
    // Widgets are created without a parent; each takes its page as parent when a builder adds it
    // to that page's layout.
    for (const TControlDefault& d : TFormDefaults::controls()) {
        const QString name = QLatin1String(d.name);
        const QString text = QString::fromUtf8(d.text);
        QWidget* w = nullptr;
        switch (d.kind) {
            // The table's text is an edit's contents, a check box's or radio's caption, a label's
            // text, a button's caption, or for Choice the item to select.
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
                // Every Button-kind control gets the same 28-pixel width.
                b->setFixedWidth(28);
                w = b;
                break;
            }
            case ControlKind::Choice: {
                auto* c = new QComboBox;
                // setCurrentText on a non-editable combo selects the matching item; if no item
                // matches, the first item added stays current.
                c->addItems(TFormDefaults::choices(d));
                c->setCurrentText(text);
                w = c;
                break;
            }
        }
        w->setObjectName(name);
        // The table's enabled state is only the starting point; the click rules change it later.
        w->setEnabled(d.enabled);
        m_controls.insert(name, w);
    }
    // qobject_cast keeps the red style off Label1 if the table gives it another kind.
    if (auto* warning = qobject_cast<QLabel*>(m_controls.value(Ctl::Label1))) {
        warning->setStyleSheet(QStringLiteral("color: red;"));
    }
    // These two are cast without a check, so the table must list them as Edit entries.
    static_cast<QLineEdit*>(m_controls.value(Ctl::Edit_Chart))
        ->setPlaceholderText(QStringLiteral("Chart"));
    static_cast<QLineEdit*>(m_controls.value(Ctl::Edit_System))
        ->setPlaceholderText(QStringLiteral("System"));
}

QWidget* TSettingsPanel::buildDataSourcePage() {
    auto* page = new QWidget;
    page->setObjectName(Ctl::Page_DataSource);
    // Looks names up in the hash only, without the window-wide fallback of control().
    auto c = [this](QLatin1String n) { return m_controls.value(n); };
    QGridLayout* g = pageGrid(page);
    // Column 0 is a 16-pixel indent: each source radio spans all six columns from column 0, and
    // its edits sit in columns 1 to 5 on the row below.
    g->setColumnMinimumWidth(0, 16);

    g->addWidget(c(Ctl::RB_CorvantisChartSystem), 0, 0, 1, 6);
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(c(Ctl::Edit_Chart), 1);
    chartRow->addWidget(c(Ctl::Edit_System), 1);
    chartRow->addWidget(c(Ctl::Button_CorvantisChartSystem));
    g->addLayout(chartRow, 1, 1, 1, 5);

    g->addWidget(c(Ctl::RB_Position_SysPerformanceFile), 2, 0, 1, 6);
    auto* perfRow = new QHBoxLayout;
    perfRow->addWidget(c(Ctl::Edit_SysPerformance), 1);
    perfRow->addWidget(c(Ctl::Button_BrowsePerformance));
    g->addLayout(perfRow, 3, 1, 1, 5);

    g->addWidget(c(Ctl::RB_Position_File), 4, 0, 1, 6);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(c(Ctl::Edit_PosFile), 1);
    fileRow->addWidget(c(Ctl::Button_BrowseFile));
    g->addLayout(fileRow, 5, 1, 1, 5);

    // The static model's four label and edit pairs fill columns 1 to 4 over rows 7 and 8.
    g->addWidget(c(Ctl::RB_Position_StaticModel), 6, 0, 1, 6);
    g->addWidget(c(Ctl::Label_Winners), 7, 1);
    g->addWidget(c(Ctl::Edit_Winners), 7, 2);
    g->addWidget(c(Ctl::Label_WinningAmount), 7, 3);
    g->addWidget(c(Ctl::Edit_WinningAmount), 7, 4);
    g->addWidget(c(Ctl::Label_Losers), 8, 1);
    g->addWidget(c(Ctl::Edit_Losers), 8, 2);
    g->addWidget(c(Ctl::Label_LosingAmount), 8, 3);
    g->addWidget(c(Ctl::Edit_LosingAmount), 8, 4);
    for (QLatin1String e :
         {Ctl::Edit_Winners, Ctl::Edit_Losers, Ctl::Edit_WinningAmount, Ctl::Edit_LosingAmount}) {
        numberEdit(c(e));
    }
    // Rows 0 to 8 and columns 0 to 4 are used, so the spare row 9 and column 5 take up the extra
    // space.
    finishGrid(g, 9, 5);
    return page;
}

QWidget* TSettingsPanel::buildPreProcessingPage() {
    auto* page = new QWidget;
    page->setObjectName(Ctl::Page_PreProcessing);
    auto c = [this](QLatin1String n) { return m_controls.value(n); };
    QGridLayout* g = pageGrid(page);
    // Each row holds a check box, its edit and an optional third control in column 2; a null
    // QLatin1String marks a row with no third control.
    const QLatin1String rows[][3] = {
        {Ctl::CB_CutBestWinners, Ctl::Edit_CutWinnerPct, Ctl::Label14},
        {Ctl::CB_CutWorstLosers, Ctl::Edit_CutLoserPct, Ctl::Label15},
        {Ctl::CB_TransactionCost, Ctl::Edit_UnitTransactionCost, QLatin1String()},
        {Ctl::CB_PriceMultiple, Ctl::Edit_UnitValue, QLatin1String()}};
    int r = 0;
    for (const auto& row : rows) {
        g->addWidget(c(row[0]), r, 0);
        g->addWidget(c(row[1]), r, 1);
        numberEdit(c(row[1]));
        // isNull tells the empty placeholder apart from a named control.
        if (!row[2].isNull()) g->addWidget(c(row[2]), r, 2);
        ++r;
    }
    finishGrid(g, r, 3);
    return page;
}

QWidget* TSettingsPanel::buildRunSettingsPage() {
    auto* page = new QWidget;
    page->setObjectName(Ctl::Page_RunSettings);
    auto c = [this](QLatin1String n) { return m_controls.value(n); };
    QGridLayout* g = pageGrid(page);
    const QLatin1String rows[][2] = {{Ctl::L_Trades, Ctl::Edit_Trades},
                                     {Ctl::L_Trials, Ctl::Edit_Trials},
                                     {Ctl::L_StartingCapital, Ctl::Edit_StartingCapital},
                                     {Ctl::L_MinimumCapital, Ctl::Edit_MinimumCapital}};
    int r = 0;
    for (const auto& row : rows) {
        g->addWidget(c(row[0]), r, 0);
        g->addWidget(c(row[1]), r, 1);
        numberEdit(c(row[1]), 100);
        ++r;
    }
    // The estimate button sits in column 2 of row 0, beside the Trades edit.
    g->addWidget(c(Ctl::Button_EstimatePositionsPerTrial), 0, 2);
    finishGrid(g, r, 3);
    return page;
}

QWidget* TSettingsPanel::buildOptionsPage() {
    auto* page = new QWidget;
    page->setObjectName(Ctl::Page_Options);
    auto c = [this](QLatin1String n) { return m_controls.value(n); };
    QGridLayout* g = pageGrid(page);
    // Label1, the red label, shares row 0 with the equity-curve check box.
    g->addWidget(c(Ctl::CB_EquityCurves_Enable), 0, 0, 1, 2);
    g->addWidget(c(Ctl::Label1), 0, 2);
    g->addWidget(c(Ctl::CB_EquityBands_Enable), 1, 0, 1, 2);
    g->addWidget(c(Ctl::CB_UseRandomSeed), 2, 0, 1, 2);
    g->setColumnMinimumWidth(0, 16);
    auto* seedRow = new QHBoxLayout;
    seedRow->setSpacing(8);
    seedRow->addWidget(c(Ctl::Label_SeedValue));
    seedRow->addWidget(c(Ctl::Edit_SeedValue));
    seedRow->addStretch(1);
    numberEdit(c(Ctl::Edit_SeedValue), 100);
    // The seed row starts in column 1, so it sits indented under the random-seed check box by
    // column 0's 16-pixel minimum.
    g->addLayout(seedRow, 3, 1, 1, 2);
    auto* resamplingRow = new QHBoxLayout;
    resamplingRow->setSpacing(8);
    resamplingRow->addWidget(c(Ctl::Label_Resampling));
    resamplingRow->addWidget(c(Ctl::Combo_Resampling));
    resamplingRow->addSpacing(16);
    resamplingRow->addWidget(c(Ctl::Label_BlockLength));
    resamplingRow->addWidget(c(Ctl::Edit_BlockLength));
    resamplingRow->addStretch(1);
    numberEdit(c(Ctl::Edit_BlockLength), 60);
    g->addLayout(resamplingRow, 4, 0, 1, 3);
    auto* threadsRow = new QHBoxLayout;
    threadsRow->setSpacing(8);
    threadsRow->addWidget(c(Ctl::Label_Threads));
    threadsRow->addWidget(c(Ctl::Edit_Threads));
    threadsRow->addStretch(1);
    numberEdit(c(Ctl::Edit_Threads), 60);
    g->addLayout(threadsRow, 5, 0, 1, 3);
    finishGrid(g, 6, 3);
    return page;
}

QWidget* TSettingsPanel::buildSizingPage() {
    auto* page = new QWidget;
    page->setObjectName(Ctl::Page_PositionSizing);
    QGridLayout* g = pageGrid(page);
    // Each model: its button, then its label and edit pairs, two pairs to a line.
    g->setVerticalSpacing(3);
    // Column 0 holds the radios and is kept at least 150 pixels wide, so the pairs beside them
    // line up across all models.
    g->setColumnMinimumWidth(0, 150);
    int r = 0;
    // One block for each radio in the sizing group, in the order radioGroupOf returns them.
    for (const QString& radio : TFormRules::radioGroupOf(Ctl::RB_Sizing_Fixed)) {
        // Every model after the first gets a 4-pixel spacer row above it.
        if (r > 0) g->setRowMinimumHeight(r++, 4);
        g->addWidget(m_controls.value(radio), r, 0, Qt::AlignTop);
        int col = 1;
        // The controls a radio enables are laid out beside it, so the page layout and the click
        // rules' enabling use one list.
        for (const QString& name : TFormRules::controlsEnabledBy(radio)) {
            QWidget* w = m_controls.value(name);
            // Only the line edits in the list are narrowed to 70; labels are placed as they are.
            numberEdit(w, 70);
            g->addWidget(w, r, col++);
            if (col == 5) {
                col = 1;
                ++r;
            }
        }
        if (col != 1) ++r;
    }
    // r now points one past the last used row, so that row takes the stretch.
    finishGrid(g, r, 5);
    return page;
}

// ---------------------------------------------------------------------------------------------
// Click rules

void TSettingsPanel::connectClickRules() {
    // Walks the same table the controls were made from, so every radio and check box gets exactly
    // one handler.
    for (const TControlDefault& d : TFormDefaults::controls()) {
        const QString name = QLatin1String(d.name);
        auto* button = qobject_cast<QAbstractButton*>(m_controls.value(name));
        if (button == nullptr) continue;
        // Button-kind push buttons pass the cast but match neither branch, so they get no click
        // rule here.
        if (d.kind == ControlKind::RadioButton) {
            // The name is captured by value, so each lambda keeps its own control. clicked fires
            // on user clicks but not on setChecked, so setCheckedRaw calls inside the rules do not
            // re-enter these handlers.
            connect(button, &QAbstractButton::clicked, this,
                    [this, name] { radioButtonClicked(name); });
        } else if (d.kind == ControlKind::CheckBox) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, name] { checkBoxClicked(name); });
        }
    }
}

void TSettingsPanel::radioButtonClicked(const QString& name) {
    // A click always leaves its button checked (a click on a checked one would otherwise
    // toggle it off, since the group is kept here rather than by Qt).
    for (const QString& other : TFormRules::radioGroupOf(name)) {
        // The other members of the group are unchecked before the clicked one is checked, so at
        // most one radio in the group is checked when the rule runs.
        if (other != name) setCheckedRaw(other, false);
    }
    setCheckedRaw(name, true);
    // The rule runs after the group is settled, so it reads the new checked state.
    TFormRules::runClickRule(*this, name);
}

// A check box toggles itself on the click; only the rule is left to run.
void TSettingsPanel::checkBoxClicked(const QString& name) { TFormRules::runClickRule(*this, name); }

void TSettingsPanel::UpdateSizingControls() { TFormRules::updateSizingControls(*this); }

void TSettingsPanel::UpdateDataSourceControls() { TFormRules::updateDataSourceControls(*this); }

// ---------------------------------------------------------------------------------------------
// TSettingsForm

QWidget* TSettingsPanel::control(const QString& name) const {
    // Settings controls resolve from the hash without a search; any other name falls back to a
    // recursive findChild over the whole window.
    if (QWidget* w = m_controls.value(name)) return w;
    // An empty name is never searched for, since findChild with an empty name would match any
    // widget of the type.
    if (name.isEmpty()) return nullptr;
    return window()->findChild<QWidget*>(name);
}

QString TSettingsPanel::controlText(const QString& name) const {
    QWidget* w = control(name);
    // The casts are tried in turn: an edit's text, a combo's current item, a button's caption
    // (check boxes and radios included), then a label's text; anything else reads empty.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

void TSettingsPanel::setControlText(const QString& name, const QString& text) {
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Only an item can be chosen; the readers of setting files give nothing else.
        if (const int i = c->findText(text); i >= 0) c->setCurrentIndex(i);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    }
}

bool TSettingsPanel::isChecked(const QString& name) const {
    auto* b = qobject_cast<QAbstractButton*>(control(name));
    // isCheckable keeps plain push buttons reading false even though they are QAbstractButtons.
    return b != nullptr && b->isCheckable() && b->isChecked();
}

void TSettingsPanel::setCheckedRaw(const QString& name, bool checked) {
    auto* b = qobject_cast<QAbstractButton*>(control(name));
    // Sets the state without running any click rule, since setChecked does not emit clicked.
    if (b != nullptr && b->isCheckable()) b->setChecked(checked);
}

bool TSettingsPanel::isControlEnabled(const QString& name) const {
    QWidget* w = control(name);
    return w != nullptr && w->isEnabled();
}

void TSettingsPanel::setControlEnabled(const QString& name, bool enabled) {
    if (QWidget* w = control(name)) w->setEnabled(enabled);
}

void TSettingsPanel::focusAndSelect(const QString& name) {
    QWidget* w = control(name);
    if (w == nullptr) return;
    // A control outside the pager, found in the window, gives -1; it gets focus without any page
    // switch or frontRequested.
    const int page = m_pager->pageIndexOf(w);
    if (page >= 0) {
        m_pager->setCurrentIndex(page);
        Q_EMIT frontRequested();
    }
    // A disabled or non-focusable control still has its page brought forward but is not focused.
    if (!w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return;
    w->setFocus(Qt::OtherFocusReason);
    // The edit's whole text is selected so that typing replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

MessageResult TSettingsPanel::showMessage(const QString& text, MessageKind kind,
                                          MessageButtons buttons, MessageButtons defaultButton) {
    // MsgButton::None means no default button and selects the plain dialog call; both dialogs open
    // over the window.
    if (defaultButton == MsgButton::None) return AVMessageDlg(text, kind, buttons, window());
    return AVMessageDlgDefault(text, kind, buttons, defaultButton, window());
}

void TSettingsPanel::setProgressBar(QProgressBar* bar) { m_progress = bar; }

void TSettingsPanel::runTrials(const TrialWork& work, const TrialsDone& done) {
    // With no runner set, the trials run as the base TSettingsForm runs them.
    if (m_trials == nullptr) {
        TSettingsForm::runTrials(work, done);
        return;
    }
    m_trials->run(work, done);
}

void TSettingsPanel::setProgress(int percent) {
    if (m_progress == nullptr) return;
    // repaint() paints at once instead of waiting for the event loop, so the bar moves even while
    // the caller keeps the thread busy between calls.
    m_progress->setValue(percent);
    m_progress->repaint();
}
