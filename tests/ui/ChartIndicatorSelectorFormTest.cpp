// The chart and system selector, the "..." beside Chart and System, the import from the
// running platform and a run from a chart and system, in the main window against the stand-in
// platform on a private bus. The dialogs are answered through their test hooks.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "WindowTestFixture.h"
#include "platformlink/DBusPlatformLink.h"
#include "settings/ControlNames.h"
#include "support/LocalText.h"
#include "support/PrivateBus.h"
#include "support/RunWait.h"
#include "ui/charts/ResultChart.h"
#include "ui/commands/FilePickers.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/dialogs/ChartIndicatorSelectorForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/SettingsPanel.h"

namespace {

// Ends the stand-in right after the first presence check it answers: the platform stops
// between a command's own check and the selector's.
class EndingLink : public TDBusPlatformLink {
  public:
    EndingLink(const QDBusConnection& bus, TStandinProcess& standin)
        : TDBusPlatformLink(bus), m_standin(standin) {}
    // The answer is taken before m_standin is ended, so the first check still reports running.
    // Only the first check ends it (m_checks goes from 0), and every later check meets the ended
    // process.
    bool isCorvantisRunning() override {
        const bool running = TDBusPlatformLink::isCorvantisRunning();
        if (m_checks++ == 0) m_standin.end();
        return running;
    }

  private:
    TStandinProcess& m_standin;
    int m_checks = 0;
};

// Each test gets its own daemon, a named connection to it, the standin serving the JSON
// description, and a link on that connection. The form is made per test by shownForm, so a test
// can give it another link.
class SelectorTest : public TWindowTest {
  protected:
    void SetUp() override {
        TWindowTest::SetUp();
        ASSERT_TRUE(m_bus.ok()) << m_bus.error().toStdString();
        // The connection is named. TearDown must disconnectFromBus under the same name after
        // dropping every user, or the next test's connectToBus would hand back the old connection
        // to a daemon that has ended.
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("window-link")));
        // Fails the test with the program's stderr when it never prints its Serving line.
        ASSERT_TRUE(m_standin.start(
            QStringLiteral(VARSOLO_BINARY_DIR "/varsolo-platform-standin"), m_bus,
            QStringLiteral(VARSOLO_SOURCE_DIR "/tests/platformlink/fixtures/platform.json")))
            << m_standin.error().toStdString();
        m_link = std::make_unique<TDBusPlatformLink>(*m_connection);
    }
    void TearDown() override {
        // The form goes first because it was given the link. The link goes before the connection
        // it was built on.
        m_form.reset();
        m_link.reset();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("window-link"));
        TWindowTest::TearDown();
    }

    TMonteCarloForm& shownForm(TDBusPlatformLink* link = nullptr) {
        // A null link means the fixture's m_link. Any earlier form is destroyed when m_form is
        // replaced.
        m_form = std::make_unique<TMonteCarloForm>(nullptr, link ? link : m_link.get());
        m_form->show();
        QApplication::processEvents();
        return *m_form;
    }
    TChartIndicatorSelectorForm& selector() { return *m_form->chartIndicatorSelector(); }
    void pressDots() {
        auto* b = qobject_cast<QAbstractButton*>(m_form->control(Ctl::Button_CorvantisChartSystem));
        ASSERT_NE(b, nullptr);
        // click() does nothing on a disabled button, so it is enabled first.
        b->setEnabled(true);
        b->click();
    }
    void typeSource(const QString& chart, const QString& system) {
        m_form->settingsPanel()->setControlText(Ctl::Edit_Chart, chart);
        m_form->settingsPanel()->setControlText(Ctl::Edit_System, system);
    }
    static QStringList items(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
        return texts;
    }
    static void choose(QListWidget* list, const QString& text) {
        // An exact match, and the first of equal items wins. "Trend" picks row 0 of the systems
        // list, not row 2.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.front());
    }
    static void chooseRow(QListWidget* list, int row) { list->setCurrentRow(row); }

    TPrivateBus m_bus;
    TStandinProcess m_standin;
    std::unique_ptr<QDBusConnection> m_connection;
    std::unique_ptr<TDBusPlatformLink> m_link;
    std::unique_ptr<TMonteCarloForm> m_form;
};

TEST_F(SelectorTest, DialogHasItsDesignedMakeUp) {
    shownForm();
    TChartIndicatorSelectorForm& dlg = selector();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select Corvantis Chart / System"));
    EXPECT_EQ(dlg.size(), QSize(526, 270));
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(dlg.chartEdit()->isReadOnly());
    EXPECT_TRUE(dlg.indicatorEdit()->isReadOnly());
    EXPECT_TRUE(dlg.okButton()->isDefault());
    EXPECT_EQ(dlg.SelectedChart(), QString());
    EXPECT_EQ(dlg.SelectedSystem(), QString());
    EXPECT_TRUE(dlg.ReportNotRunning());

    // Tab order: OK, Cancel, chart edit, charts, system edit, systems, and round again.
    std::vector<QString> order;
    // Follows the focus chain from OK, skipping widgets that take no Tab focus. Seven steps show
    // the chain coming round to OK.
    QWidget* w = dlg.okButton();
    for (int i = 0; i < 7; ++i) {
        order.push_back(w->objectName());
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus));
    }
    EXPECT_EQ(order,
              (std::vector<QString>{Ctl::BB_OK, Ctl::BB_Cancel, Ctl::Edit_Chart, Ctl::LB_Charts,
                                    Ctl::Edit_Indicator, Ctl::LB_Indicators, Ctl::BB_OK}));

    // Centred on the owner, halves truncated toward zero even when the owner is smaller.
    EXPECT_EQ(TChartIndicatorSelectorForm::CenteredOn({100, 50, 800, 600}, {526, 300}),
              QPoint(237, 200));
    // The position is the owner's corner plus (owner size - dialog size) / 2, truncated toward
    // zero. (101-200)/2 = -49.5 gives -49, and (99-200)/2 = -50.5 gives -50. In the first case,
    // 100+(800-526)/2 = 237 and 50+(600-300)/2 = 200.
    EXPECT_EQ(TChartIndicatorSelectorForm::CenteredOn({0, 0, 101, 99}, {200, 200}),
              QPoint(-49, -50));
}

TEST_F(SelectorTest, DotsButtonPicksAChartAndSystemIntoTheEdits) {
    TMonteCarloForm& form = shownForm();
    typeSource(QStringLiteral("ES 5 min"), QStringLiteral("[0] Trend"));
    bool asked = false;
    // The responder runs while the dialog is up, and its clicks play the user's part. pressDots
    // returns only after it has run.
    selector().setTestResponder([&](TChartIndicatorSelectorForm& dlg) {
        asked = true;
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.okButton());
        // Both lists as the platform orders them, the current choice marked.
        EXPECT_EQ(items(dlg.chartList()), QStringList({"ES 5 min", "Empty Chart", "NQ Daily"}));
        EXPECT_EQ(items(dlg.indicatorList()), QStringList({"Trend", "Breakout", "Trend", "Broken",
                                                           "Single", "No Stats", "Flat"}));
        // Row 0 is marked in both lists because the edits name the first chart and system index 0.
        EXPECT_EQ(dlg.chartList()->currentRow(), 0);
        EXPECT_EQ(dlg.indicatorList()->currentRow(), 0);
        EXPECT_EQ(dlg.chartEdit()->text(), QStringLiteral("ES 5 min"));
        EXPECT_EQ(dlg.indicatorEdit()->text(), QStringLiteral("[0] Trend"));
        // The second system of the same name: the index tells it apart.
        chooseRow(dlg.indicatorList(), 2);
        EXPECT_EQ(dlg.indicatorEdit()->text(), QStringLiteral("[2] Trend"));
        dlg.okButton()->click();
    });
    pressDots();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_Chart), QStringLiteral("ES 5 min"));
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_System), QStringLiteral("[2] Trend"));

    // Another chart and OK without a system: the system chosen before comes back with it.
    selector().setTestResponder([&](TChartIndicatorSelectorForm& dlg) {
        // Choosing a chart refills the systems list in the background. waitForLists turns the
        // event loop until listsFilled. Empty Chart has no systems.
        choose(dlg.chartList(), QStringLiteral("Empty Chart"));
        waitForLists(dlg);
        EXPECT_EQ(dlg.indicatorList()->count(), 0);
        dlg.okButton()->click();
    });
    pressDots();
    // OK with no system chosen keeps the window's earlier system text, "[2] Trend".
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_Chart), QStringLiteral("Empty Chart"));
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_System), QStringLiteral("[2] Trend"));

    // Escape cancels: the window keeps its edits, the dialog its clicks.
    selector().setTestResponder([&](TChartIndicatorSelectorForm& dlg) {
        choose(dlg.chartList(), QStringLiteral("NQ Daily"));
        waitForLists(dlg);
        chooseRow(dlg.indicatorList(), 0);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape goes straight to the dialog. The choices made before it stay in the dialog, as
        // SelectedChart and SelectedSystem show, while the window's edits keep their texts.
        QApplication::sendEvent(&dlg, &escape);
    });
    pressDots();
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_Chart), QStringLiteral("Empty Chart"));
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_System), QStringLiteral("[2] Trend"));
    EXPECT_EQ(selector().SelectedChart(), QStringLiteral("NQ Daily"));
    EXPECT_EQ(selector().SelectedSystem(), QStringLiteral("[0] [0] Trend"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SelectorTest, TypedTextsReachTheDialogAsTheyStand) {
    TMonteCarloForm& form = shownForm();
    // A chart the platform does not know: its name in the edit, no systems.
    typeSource(QStringLiteral(" DAX 1 min "), QStringLiteral("Trend"));
    selector().setTestResponder([&](TChartIndicatorSelectorForm& dlg) {
        EXPECT_EQ(dlg.chartEdit()->text(), QStringLiteral(" DAX 1 min "));
        EXPECT_EQ(dlg.indicatorList()->count(), 0);
        // No chart row matches the typed text, yet the text still reaches the edit and the three
        // known charts are listed.
        EXPECT_EQ(dlg.chartList()->currentRow(), -1);
        EXPECT_EQ(dlg.chartList()->count(), 3);
        dlg.okButton()->click();
    });
    pressDots();
    // The spaces come back as typed: nothing on the way trims them.
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_Chart), QStringLiteral(" DAX 1 min "));
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_System), QStringLiteral("Trend"));

    // OK with both empty writes both empty.
    typeSource(QString(), QString());
    selector().setTestResponder([](TChartIndicatorSelectorForm& dlg) { dlg.okButton()->click(); });
    pressDots();
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_Chart), QString());
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_System), QString());
}

TEST_F(SelectorTest, AbsentPlatformIsReportedWithoutTheDialog) {
    TMonteCarloForm& form = shownForm();
    typeSource(QStringLiteral("ES 5 min"), QStringLiteral("[0] Trend"));
    // With the standin ended before either command, both find no platform, and neither opens the
    // selector.
    m_standin.end();
    bool shown = false;
    selector().setTestResponder([&](TChartIndicatorSelectorForm&) { shown = true; });

    pressDots();
    form.menuItem(Ctl::ImportCorvantisChartSystemPositionsData1)->trigger();
    EXPECT_FALSE(shown);
    // The two commands report differently. The dots give an Error with Abort as both button and
    // default. The import gives Information with Cancel.
    ASSERT_EQ(m_messages.size(), 2u);
    const QString notRunning = QStringLiteral("Cannot obtain data when Corvantis is not running");
    EXPECT_EQ(m_messages[0].text, notRunning);
    EXPECT_EQ(m_messages[0].kind, MessageKind::Error);
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort);
    EXPECT_EQ(m_messages[0].defaultButton, MsgButton::Abort);
    EXPECT_EQ(m_messages[1].text, notRunning);
    EXPECT_EQ(m_messages[1].kind, MessageKind::Information);
    EXPECT_EQ(m_messages[1].buttons, MsgButton::Cancel);
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_Chart), QStringLiteral("ES 5 min"));
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_System), QStringLiteral("[0] Trend"));
}

TEST_F(SelectorTest, PlatformEndingBeforeTheSelectorEndsTheCommandAsCancelled) {
    // The form keeps a pointer to ending, a local of this test. That is why m_form is reset before
    // the test returns, since TearDown would run only after ending is destroyed.
    EndingLink ending(*m_connection, m_standin);
    TMonteCarloForm& form = shownForm(&ending);
    typeSource(QStringLiteral("ES 5 min"), QStringLiteral("[0] Trend"));
    bool shown = false;
    selector().setTestResponder([&](TChartIndicatorSelectorForm&) { shown = true; });
    // The command's own check passes and ends the standin. The selector's later check then fails,
    // so the command ends as cancelled with its own message.
    pressDots();
    EXPECT_FALSE(shown);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Corvantis not running"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Information);
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Cancel);
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_Chart), QStringLiteral("ES 5 min"));
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_System), QStringLiteral("[0] Trend"));
    m_form.reset();
}

TEST_F(SelectorTest, ImportSavesTheChosenSystemsPositions) {
    TMonteCarloForm& form = shownForm();
    typeSource(QStringLiteral("ES 5 min"), QStringLiteral("[0] Trend"));
    const QString target = m_docs.filePath(QStringLiteral("out.txt"));
    struct Asked {
        QString title;
        QString folder;
        QString file;
    };
    std::vector<Asked> asked;
    QString answer;
    // Records each save dialog's title, folder and preselected file, and returns answer. An empty
    // answer acts as a cancelled save dialog.
    form.filePickers()->setFileDialogRunner([&](QFileDialog& dlg) {
        asked.push_back(
            {dlg.windowTitle(), dlg.directory().absolutePath(), dlg.selectedFiles().value(0)});
        return answer;
    });
    QString pick;
    bool cancel = false;
    // With cancel set, the responder leaves without OK, so the selector ends unaccepted and no
    // save dialog follows.
    selector().setTestResponder([&](TChartIndicatorSelectorForm& dlg) {
        if (cancel) return;
        choose(dlg.indicatorList(), pick);
        dlg.okButton()->click();
    });
    QAction* import = form.menuItem(Ctl::ImportCorvantisChartSystemPositionsData1);
    auto contents = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };

    // A cancelled selector asks for no file.
    cancel = true;
    import->trigger();
    // The import runs in the background, so each trigger is followed by waitForImport before its
    // effects are checked.
    waitForImport(form);
    EXPECT_TRUE(asked.empty());
    cancel = false;

    // A cancelled save dialog writes nothing.
    pick = QStringLiteral("Breakout");
    import->trigger();
    waitForImport(form);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Save Position Data As"));
    // The save dialog opens in the Positions folder under the data folder.
    EXPECT_EQ(asked[0].folder,
              TDirectoryControl::Instance().DataFolder() + QStringLiteral("/Positions"));
    EXPECT_EQ(contents(), QByteArray("<none>"));

    // Saved: the positions in the platform's order; the window's edits stay as they were.
    answer = target;
    import->trigger();
    waitForImport(form);
    // One profit per line with CRLF endings, in the platform's order: -12.5, 60, 17.25.
    EXPECT_EQ(contents(), localText("-12.5\r\n60\r\n17.25\r\n").toLocal8Bit());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(form.settingsPanel()->controlText(Ctl::Edit_System), QStringLiteral("[0] Trend"));

    // A system whose positions cannot be read: the message, and the file is left alone.
    pick = QStringLiteral("Broken");
    import->trigger();
    waitForImport(form);
    // The read failure adds one message and leaves the file from the earlier import as it was.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("Errors encountered while reading chart system data"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Information);
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort);
    EXPECT_EQ(contents(), localText("-12.5\r\n60\r\n17.25\r\n").toLocal8Bit());

    // A system without positions writes an empty file.
    pick = QStringLiteral("Flat");
    import->trigger();
    waitForImport(form);
    // Flat has no positions, so the file is rewritten empty and no second message is added.
    EXPECT_EQ(contents(), QByteArray());
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(SelectorTest, StartRunsOnTheChosenChartAndSystem) {
    TMonteCarloForm& form = shownForm();
    // Selecting this source makes Start read positions from the chart and system edits.
    auto* source = qobject_cast<QAbstractButton*>(form.control(Ctl::RB_CorvantisChartSystem));
    ASSERT_NE(source, nullptr);
    source->click();
    form.settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("20"));
    form.settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("10"));
    // Names with surrounding spaces still give a run: no message and one equity series.
    typeSource(QStringLiteral(" ES 5 min "), QStringLiteral(" [0] Trend "));
    form.Button_StartClick();
    waitForRun(form);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(form.resultPages()->chart(Ctl::Chart_EquityDistribution)->seriesCount(), 1);

    // Broken is the system whose positions cannot be read. The run reports the error, and the
    // equity chart keeps the earlier run's single series.
    typeSource(QStringLiteral("ES 5 min"), QStringLiteral("[3] Broken"));
    form.Button_StartClick();
    waitForRun(form);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("Error encountered while obtaining data from Corvantis"));
    EXPECT_EQ(form.resultPages()->chart(Ctl::Chart_EquityDistribution)->seriesCount(), 1);
}

}  // namespace
