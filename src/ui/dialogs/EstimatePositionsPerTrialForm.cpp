/*
 * Lays out the estimator dialog and keeps its two estimate buttons in step with the days edit, the
 * duration edit and the unit radio buttons. SetPositionCount and SetSourceDays bring in the count
 * and the source days. Each days or duration text change and each unit click recomputes both
 * estimates through TPositionsPerTrialEstimator and shows them as button captions, with "N/A" for
 * any value of 0 or below. Either estimate button, or OK, stores its estimate in m_estimateResult
 * and accepts only when it is above 0. ShowEstimator runs the dialog modally, or lets a test
 * runner drive it.
 */
#include "ui/dialogs/EstimatePositionsPerTrialForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/DecimalSeparator.h"
#include "common/NumberConversion.h"
#include "settings/ControlNames.h"
#include "ui/support/GeneralUtilities.h"

namespace {
// One width for every value control, so the value column lines up.
constexpr int kValueWidth = 90;

// A function-local static, shared by all instances and empty until setTestRunner fills it; an
// empty runner selects the modal path in ShowEstimator.
TEstimatePositionsPerTrialForm::Runner& TestRunner() {
    static TEstimatePositionsPerTrialForm::Runner runner;
    return runner;
}

// Example: 12 reads "12"; 0 and any negative count, including an unavailable estimate, read "N/A".
QString countText(qint32 value) {
    return value > 0 ? QString::number(value) : QStringLiteral("N/A");
}
}  // namespace

void TEstimatePositionsPerTrialForm::setTestRunner(Runner runner) {
    TestRunner() = std::move(runner);
}

TEstimatePositionsPerTrialForm::TEstimatePositionsPerTrialForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(Ctl::EstimatePositionsPerTrialForm);
    setWindowTitle(QStringLiteral("Estimate Positions Per Trial"));
    QFont verdana(QStringLiteral("Verdana"), 8);
    verdana.setStyleHint(QFont::SansSerif);
    setFont(verdana);

    auto named = [](QWidget* w, QLatin1String name) {
        w->setObjectName(name);
        return w;
    };
    m_numPos = new QLabel(this);
    named(m_numPos, Ctl::ST_NumPos);
    m_numPos->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_numPos->setMinimumWidth(kValueWidth);
    m_daysPos = new QLineEdit(this);
    named(m_daysPos, Ctl::Edit_DaysPos);
    m_daysPos->setFixedWidth(kValueWidth);
    m_oneYear = new QPushButton(this);
    named(m_oneYear, Ctl::Button_OneYear);
    m_oneYear->setFixedWidth(kValueWidth);
    m_duration = new QLineEdit(this);
    named(m_duration, Ctl::Edit_Duration);
    m_duration->setFixedWidth(kValueWidth);
    m_year = new QRadioButton(QStringLiteral("Year"), this);
    named(m_year, Ctl::RB_Year);
    // Year starts checked, so checkedUnit has a unit before the user picks one.
    m_year->setChecked(true);
    m_month = new QRadioButton(QStringLiteral("Month"), this);
    named(m_month, Ctl::RB_Month);
    m_day = new QRadioButton(QStringLiteral("Day"), this);
    named(m_day, Ctl::RB_Day);
    m_estimate = new QPushButton(this);
    named(m_estimate, Ctl::Button_Estimate);
    m_estimate->setFixedWidth(kValueWidth);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    named(m_ok, Ctl::BB_OK);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    named(m_cancel, Ctl::BB_Cancel);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Puts a caption in column 0 and its value control in column 1 of the given row.
    auto row = [&](int r, const char* caption, QWidget* value) {
        grid->addWidget(new QLabel(QLatin1String(caption), this), r, 0);
        grid->addWidget(value, r, 1, Qt::AlignLeft);
    };
    row(0, "Current # of positions in data source", m_numPos);
    row(1, "Days of trading represented by data source", m_daysPos);
    row(2, "Estimated # of positions per year", m_oneYear);
    // Row 3 is built by hand because its value is a layout of the edit and the unit buttons.
    grid->addWidget(new QLabel(QStringLiteral("Enter duration you wish to test on"), this), 3, 0);
    auto* duration = new QHBoxLayout;
    duration->setSpacing(10);
    duration->addWidget(m_duration);
    duration->addWidget(m_year);
    duration->addWidget(m_month);
    duration->addWidget(m_day);
    duration->addStretch(1);
    grid->addLayout(duration, 3, 1);
    row(4, "Estimated # of positions", m_estimate);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog takes its size from the layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires for setText, so SetSourceDays passes through Edit_DaysPosChange too.
    connect(m_daysPos, &QLineEdit::textChanged, this, [this] { Edit_DaysPosChange(); });
    connect(m_duration, &QLineEdit::textChanged, this, [this] { RefreshEstimates(); });
    // clicked, unlike toggled, fires once per user click and not for setChecked.
    for (QRadioButton* unit : {m_year, m_month, m_day})
        connect(unit, &QRadioButton::clicked, this, [this] { RefreshEstimates(); });
    connect(m_oneYear, &QPushButton::clicked, this, [this] { Button_OneYearClick(); });
    connect(m_estimate, &QPushButton::clicked, this, [this] { Button_EstimateClick(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { BB_OKClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    SetPositionCount(0);
    RefreshEstimates();
}

QWidget* TEstimatePositionsPerTrialForm::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

void TEstimatePositionsPerTrialForm::SetPositionCount(qint32 count) {
    m_numPos->setText(countText(count));
    m_positionCount = count;
}

void TEstimatePositionsPerTrialForm::SetSourceDays(double days) {
    // The text goes first: its textChanged stores the parsed three-decimal value, and the next
    // line then overwrites it with the exact days.
    m_daysPos->setText(TPositionsPerTrialEstimator::daysText(days, TDecimalSeparator::system()));
    m_daysOfData = days;
}

int TEstimatePositionsPerTrialForm::ShowEstimator(QWidget* mainWindow) {
    // Reset so that a run closed by Cancel does not report the estimate of an earlier run.
    m_estimateResult = 0;
    setResult(QDialog::Rejected);
    // Polished and laid out now, so that the size centred is the size shown.
    ensurePolished();
    adjustSize();
    if (mainWindow != nullptr) {
        // The dialog's frame is not known before it is shown; it is taken to be as thick as
        // the main window's.
        const QRect main = mainWindow->frameGeometry();
        // Example: a 1000 by 700 main frame around a 990 by 670 client adds 10 by 30; a 400 by 200
        // dialog becomes 410 by 230 and sits at main.left() + 295, main.top() + 235.
        const QSize own = size() + (main.size() - mainWindow->size());
        move(main.left() + (main.width() - own.width()) / 2,
             main.top() + (main.height() - own.height()) / 2);
    }
    // The runner runs synchronously on the shown, non-modal dialog; result() then holds what its
    // clicks chose.
    if (const Runner& runner = TestRunner()) {
        show();
        runner(*this);
        if (isVisible()) reject();
        return result();
    }
    return exec();
}

void TEstimatePositionsPerTrialForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Estimates are refreshed at each show, because SetPositionCount does not refresh them.
    RefreshEstimates();
}

TDurationUnit TEstimatePositionsPerTrialForm::checkedUnit() const {
    if (m_year->isChecked()) return TDurationUnit::Year;
    if (m_month->isChecked()) return TDurationUnit::Month;
    if (m_day->isChecked()) return TDurationUnit::Day;
    // None only when no unit button is checked.
    return TDurationUnit::None;
}

qint32 TEstimatePositionsPerTrialForm::EstimatePerYear() const {
    return TPositionsPerTrialEstimator::estimatePerYear(m_positionCount, m_daysOfData);
}

qint32 TEstimatePositionsPerTrialForm::EstimateForDuration() const {
    double duration = 0;
    // A duration that is not a number gives NotAvailable without asking the estimator.
    if (!TNumberConversion::strToReal(m_duration->text(), duration))
        return TPositionsPerTrialEstimator::NotAvailable;
    return TPositionsPerTrialEstimator::estimateForDuration(m_positionCount, m_daysOfData, duration,
                                                            checkedUnit());
}

void TEstimatePositionsPerTrialForm::RefreshEstimates() {
    m_oneYear->setText(countText(EstimatePerYear()));
    m_estimate->setText(countText(EstimateForDuration()));
}

void TEstimatePositionsPerTrialForm::Edit_DaysPosChange() {
    double days = 0;
    // -1 marks days that are not a number; BB_OKClick tests m_daysOfData > 0 to choose which edit
    // to blame.
    m_daysOfData = TNumberConversion::strToReal(m_daysPos->text(), days) ? days : -1;
    RefreshEstimates();
}

void TEstimatePositionsPerTrialForm::Button_OneYearClick() {
    m_estimateResult = EstimatePerYear();
    // An estimate of 0 or below leaves the dialog open without a message.
    if (m_estimateResult > 0) accept();
}

void TEstimatePositionsPerTrialForm::Button_EstimateClick() {
    m_estimateResult = EstimateForDuration();
    if (m_estimateResult > 0) accept();
}

void TEstimatePositionsPerTrialForm::BB_OKClick() {
    // OK takes the duration estimate, not the per-year one.
    m_estimateResult = EstimateForDuration();
    if (m_estimateResult > 0) {
        accept();
        return;
    }
    // Valid days leave the duration as the likely problem; otherwise the days edit is pointed out.
    if (m_daysOfData > 0) {
        AVMessageDlg(QStringLiteral("Please enter a valid duration for the estimation"),
                     MessageKind::Error, MsgButton::Abort, this);
        focusAndSelect(m_duration);
    } else {
        AVMessageDlg(
            QStringLiteral("Please enter a valid value for days of trading represented by the "
                           "source data"),
            MessageKind::Error, MsgButton::Abort, this);
        focusAndSelect(m_daysPos);
    }
}

void TEstimatePositionsPerTrialForm::focusAndSelect(QLineEdit* edit) {
    edit->setFocus(Qt::OtherFocusReason);
    // Selecting all lets the user's typing replace the bad value.
    edit->selectAll();
}
