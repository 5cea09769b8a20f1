/*
 * Builds the main window's upper band: a framed grid holding four action buttons in two rows and,
 * under them, a progress bar with a Cancel button across both columns, then a stretch that pushes
 * the banner to the right edge. Each button takes the QAction that menuItem returns for its name.
 * The constructor only builds and names the widgets, and callers reach the progress bar and Cancel
 * button through the panel's accessors.
 */
#include "ui/window/TopPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include "settings/ControlNames.h"
#include "ui/support/ActionButton.h"
#include "ui/window/BannerWidget.h"

namespace {
constexpr int kTopPanelHeight = 105;
}  // namespace

TTopPanel::TTopPanel(const std::function<QAction*(QLatin1String)>& menuItem, QWidget* parent)
    : QFrame(parent) {
    setObjectName(Ctl::Panel_Top);
    setFixedHeight(kTopPanelHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 5, 5, 5);
    layout->setSpacing(8);

    auto* frame = new QFrame(this);
    frame->setObjectName(Ctl::Frame_RunButtons);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // The lambda captures menuItem, frame and grid by reference, and it is only called within this
    // constructor while they are alive.
    auto makeButton = [&](QLatin1String name, QLatin1String item, const QString& caption, int row,
                          int col) {
        // The button is built around the action that menuItem finds for the item name, with the
        // caption shown here and frame as its parent.
        auto* b = new TActionButton(menuItem(item), caption, frame);
        b->setObjectName(name);
        b->setMinimumWidth(96);
        grid->addWidget(b, row, col);
    };
    makeButton(Ctl::Button_Start, Ctl::Start1, QStringLiteral("Start"), 0, 0);
    makeButton(Ctl::Button_Clear, Ctl::Clear1, QStringLiteral("Clear All"), 0, 1);
    makeButton(Ctl::Button_Print, Ctl::Print1, QStringLiteral("Print Chart"), 1, 0);
    makeButton(Ctl::Button_Copy2Clipboard, Ctl::CopyChartToClipboard1, QStringLiteral("Copy Chart"),
               1, 1);
    m_progress = new QProgressBar(frame);
    m_progress->setObjectName(Ctl::PB_TrialRun);
    // With a range of 0 to 100, callers set the value directly as a percentage.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(14);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), frame);
    m_cancel->setObjectName(Ctl::Button_Cancel);
    // NoFocus leaves keyboard focus where it was when Cancel is clicked.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setFixedHeight(20);
    auto* runRow = new QHBoxLayout;
    runRow->setSpacing(6);
    runRow->addWidget(m_progress, 1, Qt::AlignVCenter);
    runRow->addWidget(m_cancel);
    // Row 2, column 0, one row high and two columns wide, so the progress row runs under both
    // button columns.
    grid->addLayout(runRow, 2, 0, 1, 2);
    layout->addWidget(frame);
    // The stretch takes the spare width between the run frame and the banner.
    layout->addStretch(1);

    auto* banner = new TBannerWidget(this);
    banner->setObjectName(Ctl::Image_Ardenvale);
    layout->addWidget(banner, 0, Qt::AlignVCenter);
}
