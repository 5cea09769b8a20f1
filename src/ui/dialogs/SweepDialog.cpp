/*
 * Asks what to sweep: either one numeric setting over a From/To/Step range, or all sizing models
 * at their current values. ask() fills the setting list from the settings form, preselects the
 * last swept key and proposes a range from that setting's current value. It then centres the
 * dialog and runs it modally or through a test runner. Every edit recounts the points through
 * readSpec and TSettingsSweep::values. OK validates the same way, reports the first problem and
 * focuses the field at fault, or stores the spec that ask copies out on acceptance. m_form points
 * at the form only while ask runs.
 */
#include "ui/dialogs/SweepDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>
#include <utility>

#include "common/DecimalSeparator.h"
#include "common/NumberConversion.h"
#include "settings/ControlNames.h"
#include "settings/FormDefaults.h"
#include "settings/SettingFile.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsSweep.h"
#include "ui/support/GeneralUtilities.h"

namespace {
struct Caption {
    const char* key;
    const char* caption;
};

// Each sizing model's settings, its main one first.
struct ModelSettings {
    QLatin1String radio;
    // Models with fewer than four settings leave the trailing entries zero-initialised, so their
    // key is null; every loop over settings skips null keys.
    Caption settings[4];
};
const ModelSettings kModels[] = {
    {Ctl::RB_Sizing_Fixed, {{"Sizing_FixedSize_Contracts", "Contracts"}}},
    {Ctl::RB_Sizing_FixAmount,
     {{"Sizing_FixedAmount_IncMargin", "Inc Margin $"},
      {"Sizing_FixedAmount_DecMargin", "Dec Margin $"},
      {"Sizing_FixedAmount_MaxContracts", "Max Contracts"}}},
    {Ctl::RB_Sizing_FixAmountTrail,
     {{"Sizing_FixedAmountTrail_IncMargin", "Inc Margin $"},
      {"Sizing_FixedAmountTrail_DecMargin", "Dec Margin $"},
      {"Sizing_FixedAmountTrail_Trail", "Trailing $"},
      {"Sizing_FixedAmountTrail_MaxContracts", "Max Contracts"}}},
    {Ctl::RB_Sizing_Conservative,
     {{"Sizing_Conservative_Margin", "Margin $"},
      {"Sizing_Conservative_DD", "Max DD $"},
      {"Sizing_Conservative_MaxContracts", "Max Contracts"}}},
    {Ctl::RB_Sizing_PercentRisk,
     {{"Sizing_PercentRisk_RiskPct", "Risk %"},
      {"Sizing_PercentRisk_Margin", "Margin $"},
      {"Sizing_PercentRisk_Worst", "Worst Loss $"},
      {"Sizing_PercentRisk_MaxContracts", "Max Contracts"}}},
};

// The run settings, listed when the control named by when is checked (or always).
struct RunSetting {
    const char* key;
    const char* caption;
    QLatin1String when;
};
// An empty when means no condition; fillSettings lists such settings whatever the form shows.
const QLatin1String kAlways{""};
const RunSetting kRunSettings[] = {
    {"Trades", "Positions Per Trial", kAlways},
    {"Trials", "Trials", kAlways},
    {"StartingCapital", "Starting Capital $", kAlways},
    {"MinimumCapital", "Minimum Capital $", kAlways},
    {"DataSource_Static_Win", "Static Model: % Winners", Ctl::RB_Position_StaticModel},
    {"DataSource_Static_Lose", "Static Model: % Losers", Ctl::RB_Position_StaticModel},
    {"DataSource_Static_WinAmt", "Static Model: Winning Amount", Ctl::RB_Position_StaticModel},
    {"DataSource_Static_LoseAmt", "Static Model: Losing Amount", Ctl::RB_Position_StaticModel},
    {"Preprocessing_TransactionCost_Value", "Unit Transaction Cost $", Ctl::CB_TransactionCost},
    {"Preprocessing_CutBestWinner_Rate", "Cut Best Winning Positions %", Ctl::CB_CutBestWinners},
    {"Preprocessing_CutWorstLoser_Rate", "Cut Worst Losing Positions %", Ctl::CB_CutWorstLosers},
    {"Preprocessing_PriceMultiple_Value", "Unit Value $", Ctl::CB_PriceMultiple},
    {"Options_Resampling_BlockLength", "Mean Block Length", kAlways},
};

// Settings that take whole numbers only.
bool isWhole(const QString& key) {
    // Used by selectSetting to make suggestRange produce an integral range.
    return key == QLatin1String("Trades") || key == QLatin1String("Trials") ||
           key == QLatin1String("Sizing_FixedSize_Contracts") ||
           key.endsWith(QLatin1String("_MaxContracts"));
}

QString modelCaption(QLatin1String radio) {
    const TControlDefault* d = TFormDefaults::find(radio);
    // Uses the form-default text of the model's radio button, falling back to the control name
    // when there is no default.
    return d != nullptr ? QString::fromUtf8(d->text) : QString(radio);
}

QString numberText(double v) {
    // Twelve significant digits drop binary noise, so 0.1*3 shows as 0.3; the point is then
    // replaced by the system decimal separator.
    QString text = QString::number(v, 'g', 12);
    return text.replace(QLatin1Char('.'), TDecimalSeparator::system());
}

TSweepDialog::Runner& TestRunner() {
    // Empty unless setTestRunner stores one; ask tests it to choose between exec() and the test
    // path.
    static TSweepDialog::Runner runner;
    return runner;
}
}  // namespace

void TSweepDialog::setTestRunner(Runner runner) { TestRunner() = std::move(runner); }

// Sizing settings get their model's caption as a prefix (model caption, ": ", then the setting
// caption). Run settings get their plain caption. An unknown key is returned unchanged.
QString TSweepDialog::captionOf(const QString& key) {
    for (const ModelSettings& m : kModels) {
        for (const Caption& c : m.settings) {
            if (c.key != nullptr && key == QLatin1String(c.key))
                return modelCaption(m.radio) + QStringLiteral(": ") + QLatin1String(c.caption);
        }
    }
    for (const RunSetting& s : kRunSettings) {
        if (key == QLatin1String(s.key)) return QLatin1String(s.caption);
    }
    return key;
}

void TSweepDialog::suggestRange(double value, bool whole, double& from, double& to, double& step) {
    // NaN, infinities, zero and negatives get a default range of 1..10 (0..10 for fractional
    // settings) with step 1.
    if (!std::isfinite(value) || !(value > 0)) {
        from = whole ? 1 : 0;
        to = 10;
        step = 1;
        return;
    }
    from = value / 2;
    to = value * 2;
    // The largest of 1, 2, 2.5 and 5 times a power of ten that gives ten steps or more.
    const double raw = (to - from) / 10;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Taking the largest multiple not above raw keeps (to - from) / step at ten or more. For value
    // 100: from 50, to 200, raw 15, power 10; 20 and 25 exceed 15, so the step stays 10, giving 15
    // steps.
    step = power;
    for (double m : {2.0, 2.5, 5.0}) {
        if (m * power <= raw) step = m * power;
    }
    if (whole) {
        // Whole settings keep a step of at least 1 and a From of at least 1. To stays at least
        // four steps above From, so there are at least five points. For value 7: From 3.5 rounds
        // to 4, To is 14, step 1.
        step = std::max(1.0, std::round(step));
        from = std::max(1.0, std::round(from));
        to = std::max(from + 4 * step, std::round(to));
    } else {
        // Snaps From down to a multiple of the step; the 1e-9 keeps a quotient such as 0.3/0.1,
        // which is just below 3 in binary, from flooring to 2.
        from = std::floor(from / step + 1e-9) * step;
        if (!(from > 0)) from = step;
    }
}

TSweepDialog::TSweepDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(Ctl::SweepDialog);
    setWindowTitle(QStringLiteral("Sweep"));
    QFont verdana(QStringLiteral("Verdana"), 8);
    verdana.setStyleHint(QFont::SansSerif);
    setFont(verdana);

    m_oneSetting = new QRadioButton(QStringLiteral("One setting"), this);
    m_oneSetting->setObjectName(Ctl::RB_SweepSetting);
    m_oneSetting->setChecked(true);
    m_setting = new QComboBox(this);
    m_setting->setObjectName(Ctl::Combo_SweepSetting);
    m_setting->setMinimumContentsLength(30);
    auto edit = [this](QLatin1String name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setFixedWidth(80);
        // Each edit recounts the points on every text change, including the programmatic ones from
        // selectSetting.
        connect(e, &QLineEdit::textChanged, this, [this] { updateCount(); });
        return e;
    };
    m_from = edit(Ctl::Edit_SweepFrom);
    m_to = edit(Ctl::Edit_SweepTo);
    m_step = edit(Ctl::Edit_SweepStep);
    m_count = new QLabel(this);
    m_models =
        new QRadioButton(QStringLiteral("All five sizing models with their current values"), this);
    m_models->setObjectName(Ctl::RB_SweepModels);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(Ctl::BB_OK);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(Ctl::BB_Cancel);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(m_oneSetting, 0, 0);
    grid->addWidget(m_setting, 0, 1);
    auto* range = new QHBoxLayout;
    range->setSpacing(6);
    for (auto [caption, e] : {std::pair{"From", m_from}, {"To", m_to}, {"Step", m_step}}) {
        range->addWidget(new QLabel(QLatin1String(caption), this));
        range->addWidget(e);
        range->addSpacing(6);
    }
    range->addStretch(1);
    grid->addLayout(range, 1, 1);
    grid->addWidget(m_count, 2, 1);
    grid->addWidget(m_models, 3, 0, 1, 2);

    auto* note = new QLabel(
        QStringLiteral("Every point runs the whole simulation with the same seed, so the points "
                       "differ only by the swept value."),
        this);
    note->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized; hiding or changing the count text
    // resizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_oneSetting, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    // activated fires only on the user's choice, not on setCurrentIndex. Picking a setting
    // therefore replaces From/To/Step with a fresh suggestion, and selectSetting's own index
    // change does not loop back.
    connect(m_setting, &QComboBox::activated, this,
            [this](int i) { selectSetting(m_setting->itemData(i).toString()); });
    connect(m_ok, &QPushButton::clicked, this, [this] { BB_OKClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    updateEnabled();
}

QWidget* TSweepDialog::control(const QString& name) const { return findChild<QWidget*>(name); }

// Skips the separator, which carries no key data.
QStringList TSweepDialog::listedKeys() const {
    QStringList keys;
    for (int i = 0; i < m_setting->count(); ++i) {
        const QString key = m_setting->itemData(i).toString();
        if (!key.isEmpty()) keys << key;
    }
    return keys;
}

void TSweepDialog::fillSettings(const TSettingsForm& form) {
    // Rebuilt on every ask, so the list follows the form's current radio and check boxes. Only
    // settings that TSettingsSweep::isSweepable accepts are added.
    m_setting->clear();
    auto add = [this](const QString& key, const QString& caption) {
        if (TSettingsSweep::isSweepable(key)) m_setting->addItem(caption, key);
    };
    for (const ModelSettings& m : kModels) {
        if (!form.isChecked(m.radio)) continue;
        for (const Caption& c : m.settings) {
            if (c.key != nullptr) add(QLatin1String(c.key), captionOf(QLatin1String(c.key)));
        }
    }
    // The separator is added only when at least one sizing setting was listed, dividing them from
    // the run settings.
    if (m_setting->count() > 0) m_setting->insertSeparator(m_setting->count());
    const bool blocks = form.controlText(Ctl::Combo_Resampling) == QLatin1String("Blocks");
    for (const RunSetting& s : kRunSettings) {
        const QString key = QLatin1String(s.key);
        // Mean block length is offered only while the resampling combo reads exactly "Blocks".
        if (key == QLatin1String("Options_Resampling_BlockLength") && !blocks) continue;
        if (!s.when.isEmpty() && !form.isChecked(s.when)) continue;
        add(key, QLatin1String(s.caption));
    }
}

bool TSweepDialog::selectSetting(const QString& key) {
    const int i = m_setting->findData(key);
    // Returns false when the key is not listed, leaving the edits untouched.
    if (i < 0 || key.isEmpty()) return false;
    m_setting->setCurrentIndex(i);
    double value = 0;
    const TSettingKey* k = TSettingFile::findKey(key);
    // The current value is read through the setting file's control for the key. Without a form, a
    // known key or a parseable number, 0 is used, which selects suggestRange's default range.
    if (m_form == nullptr || k == nullptr ||
        !TNumberConversion::strToReal(m_form->controlText(k->control), value))
        value = 0;
    double from = 0;
    double to = 0;
    double step = 0;
    suggestRange(value, isWhole(key), from, to, step);
    m_from->setText(numberText(from));
    m_to->setText(numberText(to));
    m_step->setText(numberText(step));
    return true;
}

bool TSweepDialog::ask(const TSettingsForm& form, QWidget* mainWindow, TSweepSpec& spec) {
    m_form = &form;
    fillSettings(form);
    const QStringList keys = listedKeys();
    // The last swept key is reselected when it is still listed, else the first listed setting.
    if (!keys.isEmpty()) selectSetting(keys.contains(m_lastKey) ? m_lastKey : keys.first());
    updateEnabled();
    // Clears any Accepted left from an earlier call, so the test path reads only this run's
    // outcome.
    setResult(QDialog::Rejected);
    ensurePolished();
    adjustSize();
    if (mainWindow != nullptr) {
        const QRect main = mainWindow->frameGeometry();
        // The dialog's frame is estimated as its own size plus the main window's border, since the
        // dialog has not been shown yet.
        const QSize own = size() + (main.size() - mainWindow->size());
        move(main.left() + (main.width() - own.width()) / 2,
             main.top() + (main.height() - own.height()) / 2);
    }
    int result = QDialog::Rejected;
    if (const Runner& runner = TestRunner()) {
        show();
        runner(*this);
        // A runner that leaves the dialog open counts as Cancel.
        if (isVisible()) reject();
        result = this->result();
    } else {
        result = exec();
    }
    // Cleared so selectSetting never reads a form after ask returns; spec is written only on
    // acceptance.
    m_form = nullptr;
    if (result != QDialog::Accepted) return false;
    spec = m_spec;
    return true;
}

void TSweepDialog::updateEnabled() {
    const bool one = m_oneSetting->isChecked();
    // Choosing the models sweep disables the single-setting controls.
    for (QWidget* w : std::initializer_list<QWidget*>{m_setting, m_from, m_to, m_step, m_count})
        w->setEnabled(one);
    updateCount();
}

// Resets spec and wrong first. For the models sweep, only models is set. Otherwise the setting and
// all three numbers must parse, and TSettingsSweep::values must accept the range. When it does
// not, To is blamed if it is below From, else Step.
bool TSweepDialog::readSpec(TSweepSpec& spec, QString& message, QLineEdit*& wrong) const {
    spec = TSweepSpec{};
    wrong = nullptr;
    if (m_models->isChecked()) {
        spec.models = true;
        return true;
    }
    spec.param = m_setting->currentData().toString();
    if (spec.param.isEmpty()) {
        message = QStringLiteral("Please choose a setting to sweep");
        return false;
    }
    for (auto [edit, value, name] :
         {std::tuple{m_from, &spec.from, "From"}, std::tuple{m_to, &spec.to, "To"},
          std::tuple{m_step, &spec.step, "Step"}}) {
        if (!TNumberConversion::strToReal(edit->text(), *value)) {
            message = QStringLiteral("%1 must be a number").arg(QLatin1String(name));
            wrong = edit;
            return false;
        }
    }
    QStringList texts;
    if (!TSettingsSweep::values(spec, texts, message)) {
        wrong = spec.to < spec.from ? m_to : m_step;
        return false;
    }
    return true;
}

void TSweepDialog::updateCount() {
    TSweepSpec spec;
    QString message;
    QLineEdit* wrong = nullptr;
    // The count is blank for the models sweep, and shows readSpec's message in place of a count
    // when the range is invalid.
    if (!m_oneSetting->isChecked()) {
        m_count->clear();
        return;
    }
    if (!readSpec(spec, message, wrong)) {
        m_count->setText(message);
        return;
    }
    QStringList texts;
    // values is called again here because readSpec discards its list of texts.
    TSettingsSweep::values(spec, texts, message);
    m_count->setText(texts.size() == 1 ? QStringLiteral("1 point")
                                       : QStringLiteral("%1 points").arg(texts.size()));
}

void TSweepDialog::BB_OKClick() {
    QString message;
    QLineEdit* wrong = nullptr;
    // Fills m_spec directly. On failure the message is shown and the dialog stays open with the
    // faulty field focused and selected.
    if (!readSpec(m_spec, message, wrong)) {
        AVMessageDlg(message, MessageKind::Error, MsgButton::Abort, this);
        if (wrong != nullptr) {
            wrong->setFocus(Qt::OtherFocusReason);
            wrong->selectAll();
        }
        return;
    }
    // Only single-setting sweeps update the key that the next ask preselects.
    if (!m_spec.models) m_lastKey = m_spec.param;
    accept();
}
