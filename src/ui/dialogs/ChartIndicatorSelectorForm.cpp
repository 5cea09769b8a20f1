/*
 * Builds the modal chart-and-system picker with fixed pixel geometry and fills its two lists from
 * the platform link on a one-thread pool. A non-spontaneous show calls FormShow, which asks for
 * charts and systems; picking a chart calls SetChart, which asks again for that chart's systems
 * only. Every question goes through askLists, whose future m_fill watches. showLists then takes
 * the answer on the GUI thread, refills the lists, reselects the stored chart and system without
 * firing the click slots, and emits listsFilled. OK copies the two edits into the selected values
 * before accepting.
 */
#include "ui/dialogs/ChartIndicatorSelectorForm.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QtConcurrent/QtConcurrentRun>

#include "lookandfeel/asWindowSizeAdjuster.h"
#include "platformlink/DBusPlatformLink.h"
#include "settings/ControlNames.h"
#include "ui/support/GeneralUtilities.h"

namespace {
// Names a child widget and sets its geometry in dialog pixels, then returns it, so creation,
// naming and placement fit in one expression.
template <typename W>
W* place(W* widget, QLatin1String name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Selects the first row that matches, if any, without running the click handlers.
void selectRow(QListWidget* list, const std::function<bool(int row)>& matches) {
    // Without the blocker, setCurrentRow would reach LB_ChartsClick, which calls SetChart and
    // starts another question to the platform.
    const QSignalBlocker quiet(list);
    // Cleared first, so no row is left selected when nothing matches.
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row) {
        if (matches(row)) {
            list->setCurrentRow(row);
            return;
        }
    }
}
}  // namespace

// The flags ask for a title bar with the other default window hints turned off.
TChartIndicatorSelectorForm::TChartIndicatorSelectorForm(TDBusPlatformLink& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_link(link) {
    setObjectName(Ctl::ChartIndicatorSelectorForm);
    setWindowTitle(QStringLiteral("Select Corvantis Chart / System"));
    setModal(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setStyleHint(QFont::SansSerif);
    verdana.setPixelSize(11);
    setFont(verdana);

    // Fixed pixel positions inside the ClientWidth by ClientHeight area: the chart column at x 16,
    // the system column at x 224, the buttons at x 424.
    place(new QLabel(QStringLiteral("1. Select Chart"), this), Ctl::Label1, 16, 16, 86, 13);
    m_chartEdit = place(new QLineEdit(this), Ctl::Edit_Chart, 16, 36, 177, 21);
    place(new QLabel(QStringLiteral("Available Charts"), this), Ctl::Label2, 16, 72, 94, 13);
    m_charts = place(new QListWidget(this), Ctl::LB_Charts, 16, 96, 177, 161);
    auto* bevel = place(new QFrame(this), Ctl::Bevel1, 208, 16, 3, 241);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    place(new QLabel(QStringLiteral("2. Select System"), this), Ctl::Label3, 224, 16, 97, 13);
    m_indicatorEdit = place(new QLineEdit(this), Ctl::Edit_Indicator, 224, 36, 177, 21);
    place(new QLabel(QStringLiteral("All Systems In Chart Selection"), this), Ctl::Label4, 224, 72,
          175, 13);
    m_indicators = place(new QListWidget(this), Ctl::LB_Indicators, 224, 96, 177, 161);
    m_ok = place(new QPushButton(QStringLiteral("OK"), this), Ctl::BB_OK, 424, 16, 83, 25);
    m_cancel =
        place(new QPushButton(QStringLiteral("Cancel"), this), Ctl::BB_Cancel, 424, 56, 83, 25);

    // The edits change only through SetChart and SetSystem, which the list slots call.
    m_chartEdit->setReadOnly(true);
    m_indicatorEdit->setReadOnly(true);
    m_charts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_indicators->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ok->setDefault(true);
    m_ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, m_ok));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, m_cancel));

    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_chartEdit);
    setTabOrder(m_chartEdit, m_charts);
    setTabOrder(m_charts, m_indicatorEdit);
    setTabOrder(m_indicatorEdit, m_indicators);

    // itemSelectionChanged also fires for keyboard moves and when clear() drops a selection; the
    // latter is why every clear() here runs under a QSignalBlocker.
    connect(m_charts, &QListWidget::itemSelectionChanged, this,
            &TChartIndicatorSelectorForm::LB_ChartsClick);
    connect(m_indicators, &QListWidget::itemSelectionChanged, this,
            &TChartIndicatorSelectorForm::LB_IndicatorsClick);
    connect(m_ok, &QPushButton::clicked, this, &TChartIndicatorSelectorForm::BB_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // One thread, so queued questions run one after another and the link never serves two at once.
    m_platformThread.setMaxThreadCount(1);
    // finished arrives only for the future last handed to setFuture, so an answer that has been
    // replaced never reaches showLists.
    connect(&m_fill, &QFutureWatcher<Lists>::finished, this,
            &TChartIndicatorSelectorForm::showLists);

    setFixedSize(ClientWidth, ClientHeight);
    TasWindowSizeAdjuster::Instance().AdjustWindowSize(this);
}

// Example: owner frame at (100, 50) sized 800 by 600 and a 526 by 270 dialog give (100 + 137, 50 +
// 165) = (237, 215).
QPoint TChartIndicatorSelectorForm::CenteredOn(const QRect& ownerFrame, const QSize& dialogFrame) {
    return {ownerFrame.left() + (ownerFrame.width() - dialogFrame.width()) / 2,
            ownerFrame.top() + (ownerFrame.height() - dialogFrame.height()) / 2};
}

MessageResult TChartIndicatorSelectorForm::ShowSelector(QWidget* owner) {
    // When the platform is not running, the dialog is never shown and the result is Cancel.
    if (!m_link.isCorvantisRunning()) {
        if (m_reportNotRunning) {
            AVMessageDlg(QStringLiteral("Corvantis not running"), MessageKind::Information,
                         MsgButton::Cancel, owner);
        }
        return MsgResult::Cancel;
    }
    if (owner != nullptr) move(CenteredOn(owner->frameGeometry(), frameGeometry().size()));
    // Single-shot, so the responder runs once, on the first answer of this showing; a dialog it
    // leaves open is rejected.
    if (m_responder) {
        connect(
            this, &TChartIndicatorSelectorForm::listsFilled, this,
            [this] {
                m_responder(*this);
                if (isVisible()) reject();
            },
            Qt::SingleShotConnection);
    }
    // exec blocks until accept or reject; its show event starts the chart question through
    // FormShow.
    exec();
    return result() == QDialog::Accepted ? MsgResult::OK : MsgResult::Cancel;
}

void TChartIndicatorSelectorForm::SetChart(const QString& name) {
    m_selectedChart = name;
    m_chartEdit->setText(name);
    FillSystemList();
}

void TChartIndicatorSelectorForm::SetSystem(const QString& text) {
    m_selectedSystem = text;
    m_indicatorEdit->setText(text);
}

void TChartIndicatorSelectorForm::FillChartList() { askLists(true); }

void TChartIndicatorSelectorForm::FillSystemList() { askLists(false); }

// A newer question replaces the one under way, whose answer is then dropped; the charts stay
// asked for when either question asked for them.
void TChartIndicatorSelectorForm::askLists(bool withCharts) {
    // Example: FormShow asks with charts, then a chart click arrives before the answer; filling()
    // and m_askCharts are both true, so the systems-only question still fetches charts. With
    // nothing under way, only the systems are asked for.
    m_askCharts = withCharts || (filling() && m_askCharts);
    const QSignalBlocker quietCharts(m_charts);
    const QSignalBlocker quietSystems(m_indicators);
    // The chart list is left as it is when only systems are asked for, so the user's chart
    // selection stays.
    if (m_askCharts) m_charts->clear();
    m_indicators->clear();
    // The worker lambda gets copies of the chart name and flag, so later SetChart calls on the GUI
    // thread cannot change the question being asked; the link is captured by reference.
    TDBusPlatformLink& link = m_link;
    const QString chart = m_selectedChart;
    const bool charts = m_askCharts;
    m_filling = true;
    m_fill.setFuture(QtConcurrent::run(&m_platformThread, [&link, chart, charts] {
        Lists lists;
        lists.withCharts = charts;
        if (charts) link.chartNames(lists.charts);
        link.systemNames(chart, lists.systems);
        return lists;
    }));
}

void TChartIndicatorSelectorForm::showLists() {
    const Lists lists = m_fill.result();
    // Both flags are reset before listsFilled, so its receivers see filling() false.
    m_filling = false;
    m_askCharts = false;
    if (lists.withCharts) {
        {
            const QSignalBlocker quiet(m_charts);
            m_charts->clear();
            m_charts->addItems(lists.charts);
        }
        selectRow(m_charts, [&](int row) { return lists.charts[row] == m_selectedChart; });
    }
    {
        const QSignalBlocker quiet(m_indicators);
        m_indicators->clear();
        m_indicators->addItems(lists.systems);
    }
    selectRow(m_indicators, [&](int row) {
        // Matched through systemText of row and name, because names alone can repeat.
        return TDBusPlatformLink::systemText(row, lists.systems[row]) == m_selectedSystem;
    });
    Q_EMIT listsFilled();
}

void TChartIndicatorSelectorForm::waitForLists() {
    // Disconnecting first means a pending finished signal never calls showLists; waitForDone then
    // blocks until the worker has stopped using the link.
    m_fill.disconnect(this);
    m_platformThread.waitForDone();
}

void TChartIndicatorSelectorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window, and do
    // not ask the platform again.
    if (!event->spontaneous()) FormShow();
}

// OK comes first in the tab order and takes the focus.
void TChartIndicatorSelectorForm::FormShow() {
    FillChartList();
    m_ok->setFocus();
}

void TChartIndicatorSelectorForm::LB_ChartsClick() {
    const QList<QListWidgetItem*> chosen = m_charts->selectedItems();
    // The selection is empty after a clear, and then nothing changes.
    if (!chosen.isEmpty()) SetChart(chosen.front()->text());
}

void TChartIndicatorSelectorForm::LB_IndicatorsClick() {
    const QList<QListWidgetItem*> chosen = m_indicators->selectedItems();
    if (chosen.isEmpty()) return;
    SetSystem(
        TDBusPlatformLink::systemText(m_indicators->row(chosen.front()), chosen.front()->text()));
}

void TChartIndicatorSelectorForm::BB_OKClick() {
    // The result is taken from the edits, which SetChart and SetSystem keep in step with the
    // selected values.
    m_selectedChart = m_chartEdit->text();
    m_selectedSystem = m_indicatorEdit->text();
    accept();
}
