// The positions-per-trial estimator, headless: its controls, the estimates and their rounding,
// "N/A", the OK messages, and the "..." button that opens it from the main window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowTestFixture.h"
#include "settings/ControlNames.h"
#include "support/LocalText.h"
#include "support/PerformanceFileWriter.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/dialogs/EstimatePositionsPerTrialForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/SettingsPanel.h"

namespace {

using TForm = TEstimatePositionsPerTrialForm;

// Reads the caption of a button, label or line edit, tried in that order; anything else gives a
// marker naming the control, so a missing control fails the comparison instead of crashing.
std::string text(TForm& dlg, QLatin1String name) {
    QWidget* w = dlg.control(name);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    return "<no control " + std::string(name.data()) + ">";
}

// Null when the control is not a line edit; callers dereference it straight away, so the name must
// be an edit.
QLineEdit* edit(TForm& dlg, QLatin1String name) {
    return qobject_cast<QLineEdit*>(dlg.control(name));
}

void click(TForm& dlg, QLatin1String name) {
    auto* b = qobject_cast<QAbstractButton*>(dlg.control(name));
    // An ASSERT inside a void helper only leaves the helper; the test goes on after a missing
    // button.
    ASSERT_NE(b, nullptr) << name.data();
    b->click();
}

class EstimatorTest : public TWindowTest {
  protected:
    // The runner is static, set through the class, and the one installed by press() refers to
    // locals of that call, so it is cleared here rather than left for a later test to run.
    void TearDown() override {
        TWindowTest::TearDown();
        TForm::setTestRunner({});
    }
};

TEST_F(EstimatorTest, HoldsItsControlsWithTheirCaptions) {
    TForm dlg;
    EXPECT_EQ(dlg.objectName(), QString(Ctl::EstimatePositionsPerTrialForm));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Estimate Positions Per Trial"));
    for (const char* label :
         {"Current # of positions in data source", "Days of trading represented by data source",
          "Estimated # of positions per year", "Enter duration you wish to test on",
          "Estimated # of positions"}) {
        bool found = false;
        // Captions are matched against every label, since these labels are looked up by text, not
        // by name.
        for (QLabel* l : dlg.findChildren<QLabel*>()) found |= l->text() == QLatin1String(label);
        EXPECT_TRUE(found) << label;
    }
    // Before a count is given it is 0 and shows as "N/A"; the estimate buttons show "N/A" too.
    EXPECT_EQ(text(dlg, Ctl::ST_NumPos), "N/A");
    EXPECT_EQ(text(dlg, Ctl::Edit_DaysPos), "");
    EXPECT_EQ(text(dlg, Ctl::Button_OneYear), "N/A");
    EXPECT_EQ(text(dlg, Ctl::Edit_Duration), "");
    EXPECT_EQ(text(dlg, Ctl::RB_Year), "Year");
    EXPECT_EQ(text(dlg, Ctl::RB_Month), "Month");
    EXPECT_EQ(text(dlg, Ctl::RB_Day), "Day");
    EXPECT_EQ(text(dlg, Ctl::Button_Estimate), "N/A");
    EXPECT_EQ(text(dlg, Ctl::BB_OK), "OK");
    EXPECT_EQ(text(dlg, Ctl::BB_Cancel), "Cancel");
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dlg.control(Ctl::RB_Year))->isChecked());
    EXPECT_TRUE(qobject_cast<QPushButton*>(dlg.control(Ctl::BB_OK))->isDefault());
    EXPECT_EQ(dlg.PositionCount(), 0);
    EXPECT_EQ(dlg.DaysOfData(), 0);
    // No buttons in the title bar, and a fixed size.
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Shown first, so the fixed size is checked on the laid-out dialog, where the minimum and
    // maximum sizes are equal.
    dlg.show();
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
}

TEST_F(EstimatorTest, EstimatesRoundHalvesToEvenAndShowNAWhenNotAboveZero) {
    struct Case {
        qint32 count;
        double days;
        const char* duration;
        QLatin1String unit;
        const char* daysShown;
        const char* perYear;
        const char* forDuration;
    };
    // The expected figures fit per year = count × 365 / days, with a duration of years, months or
    // days taken as 365, 30 or 1 days: 100 × 180 / 365 = 49.3 gives 49, 240 × 30 / 757.2604 = 9.51
    // gives 10, and 2000000000 × 365 / 0.001 = 7.3e14 is far past a 32-bit count, so it shows
    // "N/A".
    const Case cases[] = {
        {250, 500, "", Ctl::RB_Year, "500.000", "182", "N/A"},  // 182.5 goes to the even 182
        {100, 365, "2", Ctl::RB_Year, "365.000", "100", "200"},
        {100, 365, "6", Ctl::RB_Month, "365.000", "100", "49"},  // 49.3
        {100, 365, "10", Ctl::RB_Day, "365.000", "100", "3"},    // 2.7
        {100, 365, "1.5", Ctl::RB_Year, "365.000", "100", "150"},
        {100, 365, "0", Ctl::RB_Year, "365.000", "100", "N/A"},
        {100, 365, "-2", Ctl::RB_Year, "365.000", "100", "N/A"},
        {100, 365, "two", Ctl::RB_Year, "365.000", "100", "N/A"},
        {240, 757.2604, "1", Ctl::RB_Month, "757.260", "116", "10"},
        // No days from the source: the edit is empty and nothing can be estimated.
        {100, 0, "2", Ctl::RB_Year, "", "N/A", "N/A"},
        // Beyond a 32-bit count there is no estimate.
        {2000000000, 0.001, "1", Ctl::RB_Day, "0.001", "N/A", "N/A"},
    };
    // One dialog serves every case, so each case also shows that the setters replace what the
    // previous case left.
    TForm dlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " over " << c.days << ", " << c.duration
                                        << " " << c.unit.data());
        dlg.SetPositionCount(c.count);
        dlg.SetSourceDays(c.days);
        edit(dlg, Ctl::Edit_Duration)->setText(localText(c.duration));
        // The unit is chosen after the duration is typed, and the captions are read right after,
        // with no separate refresh call.
        click(dlg, c.unit);
        EXPECT_EQ(text(dlg, Ctl::ST_NumPos), std::to_string(c.count));
        EXPECT_EQ(text(dlg, Ctl::Edit_DaysPos), localText(c.daysShown).toStdString());
        EXPECT_EQ(dlg.DaysOfData(), c.days);  // exactly as given, not as shown
        EXPECT_EQ(text(dlg, Ctl::Button_OneYear), c.perYear);
        EXPECT_EQ(text(dlg, Ctl::Button_Estimate), c.forDuration);
    }
}

TEST_F(EstimatorTest, TypedDaysAndUnitsRefreshTheCaptions) {
    TForm dlg;
    dlg.SetPositionCount(100);
    dlg.SetSourceDays(0);
    QLineEdit* days = edit(dlg, Ctl::Edit_DaysPos);
    edit(dlg, Ctl::Edit_Duration)->setText(QStringLiteral("6"));
    EXPECT_EQ(text(dlg, Ctl::Button_Estimate), "N/A");

    // Typing the days recomputes at once: 100 over 365 days for 6 years gives 100 × 6 × 365 / 365
    // = 600.
    days->setText(QStringLiteral("365"));
    EXPECT_EQ(dlg.DaysOfData(), 365);
    EXPECT_EQ(text(dlg, Ctl::Button_OneYear), "100");
    EXPECT_EQ(text(dlg, Ctl::Button_Estimate), "600");
    click(dlg, Ctl::RB_Month);
    EXPECT_EQ(text(dlg, Ctl::Button_Estimate), "49");
    click(dlg, Ctl::RB_Day);
    EXPECT_EQ(text(dlg, Ctl::Button_Estimate), "2");  // 1.6

    days->setText(QStringLiteral("lots"));
    // Text that does not parse gives -1, as does an empty edit, unlike the 0 of a dialog whose
    // source gave no days.
    EXPECT_EQ(dlg.DaysOfData(), -1);
    EXPECT_EQ(text(dlg, Ctl::Button_OneYear), "N/A");
    EXPECT_EQ(text(dlg, Ctl::Button_Estimate), "N/A");
    days->clear();
    EXPECT_EQ(dlg.DaysOfData(), -1);
}

TEST_F(EstimatorTest, OkExplainsWhatToEnterAndKeepsTheDialogOpen) {
    TForm dlg;
    dlg.SetPositionCount(100);
    dlg.SetSourceDays(0);
    dlg.show();
    QLineEdit* days = edit(dlg, Ctl::Edit_DaysPos);
    QLineEdit* duration = edit(dlg, Ctl::Edit_Duration);
    days->setText(QStringLiteral("abc"));
    duration->setText(QStringLiteral("2"));

    // OK checks the days first: with both fields filled but the days invalid, only the days
    // message appears.
    click(dlg, Ctl::BB_OK);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral(
                  "Please enter a valid value for days of trading represented by the source data"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Error);
    // The message offers only Abort and has no default button.
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort);
    EXPECT_EQ(m_messages[0].defaultButton, MsgButton::None);
    EXPECT_TRUE(dlg.isVisible());
    // The offending edit gets the focus with all of its text selected, ready to be typed over.
    EXPECT_EQ(dlg.focusWidget(), days);
    EXPECT_EQ(days->selectedText(), QStringLiteral("abc"));

    days->setText(QStringLiteral("365"));
    duration->setText(QStringLiteral("0"));
    // With valid days, a duration of 0 is what OK refuses next.
    click(dlg, Ctl::BB_OK);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1].text,
              QStringLiteral("Please enter a valid duration for the estimation"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), duration);
    EXPECT_EQ(duration->selectedText(), QStringLiteral("0"));

    // The estimate buttons say nothing when they have no estimate; they just stay.
    click(dlg, Ctl::Button_Estimate);
    // The days are made invalid so that the per-year button also has no estimate when it is
    // clicked.
    days->setText(QStringLiteral("x"));
    click(dlg, Ctl::Button_OneYear);
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(dlg.isVisible());
    // After the refused clicks the result reads -1, where a freshly opened dialog starts from 0.
    EXPECT_EQ(dlg.EstimateResult(), -1);
}

// Through the main window's "..." button. Each runner plays one session of the dialog.
class EstimatorButtonTest : public EstimatorTest {
  protected:
    void SetUp() override {
        EstimatorTest::SetUp();
        m_form = std::make_unique<TMonteCarloForm>();
        m_form->show();
        // Moved to a known spot and given a pass of the event loop, so its frame geometry is
        // settled before the centring check.
        m_form->move(40, 30);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window is destroyed before the base teardown runs, while the fixture's setup is
        // still in place.
        m_form.reset();
        EstimatorTest::TearDown();
    }
    // Opens the estimator; returns how many times the dialog was shown.
    int press(const std::function<void(TForm&)>& session) {
        int shown = 0;
        // The runner stands in for the dialog's session: the button click calls it while press()
        // runs, so it may refer to shown and session, which end when press() returns.
        TForm::setTestRunner([&](TForm& dlg) {
            ++shown;
            session(dlg);
        });
        auto* button =
            qobject_cast<QAbstractButton*>(m_form->control(Ctl::Button_EstimatePositionsPerTrial));
        // EXPECT rather than ASSERT, since gtest's ASSERT can only be used in functions returning
        // void.
        EXPECT_NE(button, nullptr);
        if (button) button->click();
        // 0 means the main window refused before the dialog was shown, so the runner never ran.
        return shown;
    }
    QString trades() const { return m_form->settingsPanel()->controlText(Ctl::Edit_Trades); }

    std::unique_ptr<TMonteCarloForm> m_form;
};

TEST_F(EstimatorButtonTest, TheChosenEstimateBecomesPositionsPerTrial) {
    // The static model counts 100 positions and tells no days, whatever the pre-processing.
    qobject_cast<QAbstractButton*>(m_form->control(Ctl::CB_CutBestWinners))->click();
    m_form->settingsPanel()->setControlText(Ctl::Edit_CutWinnerPct, QStringLiteral("20"));
    // 1000 is Positions Per Trial before any estimate, so a change shows that the dialog wrote it.
    ASSERT_EQ(trades(), QStringLiteral("1000"));

    EXPECT_EQ(press([&](TForm& dlg) {
                  EXPECT_TRUE(dlg.isVisible());
                  EXPECT_EQ(dlg.EstimateResult(), 0);
                  // Centred on the main window.
                  const QRect main = m_form->frameGeometry();
                  const QRect own = dlg.frameGeometry();
                  // Centred with integer division: the left edge is the main window's left plus
                  // half the difference in widths.
                  EXPECT_EQ(own.left(), main.left() + (main.width() - own.width()) / 2);
                  EXPECT_EQ(own.top(), main.top() + (main.height() - own.height()) / 2);
                  EXPECT_EQ(text(dlg, Ctl::ST_NumPos), "100");
                  EXPECT_EQ(text(dlg, Ctl::Edit_DaysPos), "");
                  EXPECT_EQ(text(dlg, Ctl::Button_OneYear), "N/A");
                  edit(dlg, Ctl::Edit_DaysPos)->setText(QStringLiteral("365"));
                  edit(dlg, Ctl::Edit_Duration)->setText(QStringLiteral("6"));
                  click(dlg, Ctl::RB_Month);
                  click(dlg, Ctl::BB_OK);
                  EXPECT_FALSE(dlg.isVisible());
              }),
              1);
    // The chosen 6-month estimate, 100 × 180 / 365 = 49.3, is written into Positions Per Trial as
    // 49.
    EXPECT_EQ(trades(), QStringLiteral("49"));

    // Each opening starts again from the source's days and a result of 0; the per-year
    // button closes with its own estimate.
    press([&](TForm& dlg) {
        EXPECT_EQ(dlg.EstimateResult(), 0);
        EXPECT_EQ(text(dlg, Ctl::Edit_DaysPos), "");
        // Only the days are reset each session; the typed duration is kept across sessions.
        EXPECT_EQ(text(dlg, Ctl::Edit_Duration), "6");  // the dialog keeps what was typed
        edit(dlg, Ctl::Edit_DaysPos)->setText(QStringLiteral("365"));
        click(dlg, Ctl::Button_OneYear);
    });
    // Closing through the per-year button writes its estimate, 100 × 365 / 365 = 100, instead of
    // the duration one.
    EXPECT_EQ(trades(), QStringLiteral("100"));

    // Enter is OK, on the duration estimate.
    press([&](TForm& dlg) {
        edit(dlg, Ctl::Edit_DaysPos)->setText(QStringLiteral("365"));
        edit(dlg, Ctl::Edit_Duration)->setText(QStringLiteral("2"));
        click(dlg, Ctl::RB_Year);
        // Return in the duration edit acts as the default OK button; 2 years over 365 days gives
        // 200.
        QTest::keyClick(edit(dlg, Ctl::Edit_Duration), Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(trades(), QStringLiteral("200"));

    // Cancel and the Escape key close the dialog and keep Positions Per Trial.
    for (const bool escape : {false, true}) {
        press([&](TForm& dlg) {
            edit(dlg, Ctl::Edit_DaysPos)->setText(QStringLiteral("365"));
            edit(dlg, Ctl::Edit_Duration)->setText(QStringLiteral("5"));
            if (escape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                click(dlg, Ctl::BB_Cancel);
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
        });
        EXPECT_EQ(trades(), QStringLiteral("200"));
    }
    // None of the sessions above raised a message.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(EstimatorButtonTest, DaysComeFromTheSourceAndRefusalsKeepTheDialogClosed) {
    TPerformanceFileWriter writer;
    // The expected days, 10.500, match the span from 10 to 20.5 in the last two arguments of these
    // three closed positions.
    writer.addClosedPositionTable({{TPerformanceFileWriter::closed(100, 5, 10, 11),
                                    TPerformanceFileWriter::closed(-50, 5, 12, 13),
                                    TPerformanceFileWriter::closed(30, 0, 14, 20.5)}});
    const QString perf = m_docs.filePath(QStringLiteral("system.perf"));
    ASSERT_TRUE(writer.writeContainer(perf));
    qobject_cast<QAbstractButton*>(m_form->control(Ctl::RB_Position_SysPerformanceFile))->click();
    m_form->settingsPanel()->setControlText(Ctl::Edit_SysPerformance, perf);
    EXPECT_EQ(press([&](TForm& dlg) {
                  EXPECT_EQ(text(dlg, Ctl::ST_NumPos), "3");
                  EXPECT_EQ(text(dlg, Ctl::Edit_DaysPos), localText("10.500").toStdString());
                  // 3 positions over 10.5 days give 3 × 365 / 10.5 = 104.28 per year, shown
                  // rounded as 104.
                  EXPECT_EQ(text(dlg, Ctl::Button_OneYear), "104");  // 104.3
                  click(dlg, Ctl::Button_OneYear);
              }),
              1);
    EXPECT_EQ(trades(), QStringLiteral("104"));

    // A source that refuses shows its message as a run does; the dialog does not open.
    qobject_cast<QAbstractButton*>(m_form->control(Ctl::RB_Position_File))->click();
    m_form->settingsPanel()->setControlText(Ctl::Edit_PosFile,
                                            m_docs.filePath(QStringLiteral("gone.txt")));
    // The runner is never called when the source fails, so press() returns 0.
    EXPECT_EQ(press([](TForm&) {}), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Text File specified does not exist"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Error);
    EXPECT_EQ(m_messages[0].defaultButton, MsgButton::Abort);
    // After the error the focus goes to the path edit of the source that failed.
    EXPECT_EQ(m_form->focusWidget(), m_form->control(Ctl::Edit_PosFile));

    const QString blank = m_docs.filePath(QStringLiteral("blank.txt"));
    {
        QFile f(blank);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file has only blank lines, so it exists but yields no positions.
        f.write("\r\n \r\n");
    }
    m_form->settingsPanel()->setControlText(Ctl::Edit_PosFile, blank);
    EXPECT_EQ(press([](TForm&) {}), 0);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1].text, QStringLiteral("Data source positions list is empty"));
    EXPECT_EQ(m_messages[1].kind, MessageKind::Error);
    EXPECT_EQ(m_messages[1].buttons, MsgButton::Abort);
    // Unlike the missing-file message, the empty-list one has no default button.
    EXPECT_EQ(m_messages[1].defaultButton, MsgButton::None);
    // Neither refusal changed the 104 set by the earlier estimate.
    EXPECT_EQ(trades(), QStringLiteral("104"));
}

}  // namespace
