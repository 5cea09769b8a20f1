// A long run in the window, headless: the window takes no input while it runs, and Escape, the
// Cancel button or an attempt to close the window stops it with nothing shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "WindowTestFixture.h"
#include "settings/ControlNames.h"
#include "support/RunWait.h"
#include "ui/charts/ResultChart.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/BackgroundRun.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/RunSummaryPage.h"
#include "ui/window/SettingsPanel.h"

namespace {

const QLatin1String kPercentileCharts[] = {
    Ctl::Chart_EquityDistribution, Ctl::Chart_ProfitDistribution, Ctl::Chart_MaxDD_Dist,
    Ctl::Chart_MaxDDPct_Dist,      Ctl::Chart_MaxWinRun,          Ctl::Chart_MaxLoseRun,
    Ctl::Chart_WorstEquity};

// Every percentile chart's curves, point by point.
std::vector<std::vector<double>> chartValues(TMonteCarloForm& form) {
    std::vector<std::vector<double>> values;
    for (QLatin1String name : kPercentileCharts) {
        TResultChart* chart = form.resultPages()->chart(name);
        for (int g = 0; g < chart->graphCount(); ++g) {
            values.emplace_back();
            for (const auto& point : *chart->graph(g)->data()) values.back().push_back(point.value);
        }
    }
    return values;
}

void postClick(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            widget,
            new QMouseEvent(type, at, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
}

void postKey(QWidget* widget, int key) {
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

class BackgroundRunTest : public TWindowTest {
  protected:
    void SetUp() override {
        TWindowTest::SetUp();
        m_form = std::make_unique<TMonteCarloForm>();
        m_form->show();
        QApplication::processEvents();
        // One short run on the charts and the Summary page.
        m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("40"));
        m_form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("25"));
        start();
        ASSERT_EQ(m_form->statusBar()->currentMessage().left(9), QStringLiteral("40 trials"));
        m_before = chartValues(*m_form);
        ASSERT_EQ(m_before.size(), std::size(kPercentileCharts));
        m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("2000000"));
        m_form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("1000"));
    }
    void TearDown() override {
        m_form.reset();
        TWindowTest::TearDown();
    }
    // This file's tests read the texts only.
    void recordMessage(const TAVMessageDlgForm& dlg) override { m_messages.push_back(dlg.Text()); }

    void start() {
        qobject_cast<QAbstractButton*>(m_form->findChild<QWidget*>(Ctl::Button_Start))->click();
        waitForRun(*m_form);
    }

    // Starts the long run and calls duringRun once the progress bar has moved past 0; returns
    // when the run has.
    void startLongRun(const std::function<void()>& duringRun) {
        bool called = false;
        const QMetaObject::Connection c =
            QObject::connect(m_form->progressBar(), &QProgressBar::valueChanged, [&](int value) {
                if (value <= 0 || called) return;
                called = true;
                ASSERT_TRUE(m_form->backgroundRun()->busy());
                ASSERT_TRUE(m_form->cancelButton()->isEnabled());
                duringRun();
            });
        start();
        QObject::disconnect(c);
        EXPECT_TRUE(called);
        // What was queued instead of dropped would come now.
        QApplication::processEvents();
    }

    // Nothing of the run is shown and the window is as it was before it.
    void expectCancelledAndUnchanged() {
        EXPECT_EQ(m_form->statusBar()->currentMessage(), QStringLiteral("Run cancelled"));
        EXPECT_EQ(m_form->progressBar()->value(), 0);
        EXPECT_TRUE(chartValues(*m_form) == m_before) << "the charts changed";
        EXPECT_EQ(m_form->summaryPage()->runCount(), 1);
        EXPECT_FALSE(m_form->backgroundRun()->busy());
        EXPECT_FALSE(m_form->cancelButton()->isEnabled());
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_TRUE(m_messages.empty());
    }

    std::vector<QString> m_messages;
    std::unique_ptr<TMonteCarloForm> m_form;
    std::vector<std::vector<double>> m_before;
};

// A click during the run is dropped, not kept for later: Clear All clicked during the run never
// clears the charts. The commands are off meanwhile, so that no other road (a desktop-wide menu
// triggering them) opens a dialog during the run either. Escape stops the run.
TEST_F(BackgroundRunTest, EscapeStopsTheRunAndInputMeanwhileIsDropped) {
    bool sweepOffDuringRun = false;
    startLongRun([this, &sweepOffDuringRun] {
        postClick(m_form->findChild<QWidget*>(Ctl::Button_Clear));
        sweepOffDuringRun = !m_form->menuItem(Ctl::Sweep1)->isEnabled();
        postKey(m_form.get(), Qt::Key_Escape);
    });
    EXPECT_TRUE(sweepOffDuringRun);
    EXPECT_TRUE(m_form->menuItem(Ctl::Sweep1)->isEnabled());
    EXPECT_TRUE(m_form->menuItem(Ctl::Start1)->isEnabled());
    expectCancelledAndUnchanged();
}

// The Cancel button stops the run; so does an attempt to close the window, which stays open.
TEST_F(BackgroundRunTest, CancelButtonAndACloseAttemptStopTheRunAndKeepTheWindow) {
    startLongRun([this] { postClick(m_form->cancelButton()); });
    expectCancelledAndUnchanged();

    bool closed = true;
    startLongRun([this, &closed] {
        QMetaObject::invokeMethod(
            m_form.get(), [this, &closed] { closed = m_form->close(); }, Qt::QueuedConnection);
    });
    EXPECT_FALSE(closed);
    expectCancelledAndUnchanged();
}

}  // namespace
