// The window's keyboard: each shortcut reaches its command, Ctrl+C only with a chart in front,
// Return on the focused Start button, and a mnemonic on every menu item, none twice in a menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "WindowTestFixture.h"
#include "settings/ControlNames.h"
#include "support/ControlNamePrint.h"
#include "ui/charts/ResultChart.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/KeyboardShortcuts.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"

namespace {

// The fixture shows the main window and waits until it is active, because shortcuts reach only the
// active window.
class KeyboardShortcutsTest : public TWindowTest {
  protected:
    void SetUp() override {
        TWindowTest::SetUp();
        m_form = std::make_unique<TMonteCarloForm>();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }
    void TearDown() override {
        // The form is destroyed before the base fixture's own tear-down runs.
        m_form.reset();
        TWindowTest::TearDown();
    }

    // The action with its commands cut off, so that a key only reports that it reached it.
    QAction* quietItem(QLatin1String name) {
        // Every slot on triggered is disconnected, so a key press only emits the signal, which the
        // spies see, and no command runs, dialog opens or quit happens. A missing item gives a
        // test failure and returns null.
        QAction* a = m_form->menuItem(name);
        EXPECT_NE(a, nullptr) << name;
        if (a != nullptr) QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        return a;
    }
    void showChartPage() {
        TResultChartsPanel* pages = m_form->resultPages();
        // Each chart sits in a page of the panel; making the first chart's parent the current page
        // brings a chart to the front.
        pages->setCurrentWidget(pages->charts().front()->parentWidget());
    }

    std::unique_ptr<TMonteCarloForm> m_form;
};

TEST_F(KeyboardShortcutsTest, EveryShortcutTriggersItsCommand) {
    struct Case {
        QKeySequence key;
        QLatin1String item;
    };
    const Case cases[] = {
        {QKeySequence(Qt::Key_F5), Ctl::Start1},
        {QKeySequence(Qt::CTRL | Qt::Key_R), Ctl::Start1},
        {QKeySequence(Qt::CTRL | Qt::Key_O), Ctl::Open1},
        {QKeySequence(Qt::CTRL | Qt::Key_S), Ctl::Save1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), Ctl::SaveAs1},
        {QKeySequence(Qt::CTRL | Qt::Key_P), Ctl::Print1},
        {QKeySequence(Qt::CTRL | Qt::Key_C), Ctl::CopyChartToClipboard1},
        {QKeySequence(Qt::Key_F1), Ctl::Content1},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), Ctl::Exi1},
    };
    // Ctrl+C reaches the copy command only with a chart in front, so the chart page is shown
    // before any key is sent.
    showChartPage();
    for (const Case& c : cases) {
        QAction* item = quietItem(c.item);
        ASSERT_NE(item, nullptr);
        QSignalSpy spy(item, &QAction::triggered);
        // Start1 appears twice, once for F5 and once for Ctrl+R, and each key must trigger it
        // exactly once.
        QTest::keySequence(m_form.get(), c.key);
        EXPECT_EQ(spy.count(), 1) << c.item << " " << c.key.toString().toStdString();
    }
}

TEST_F(KeyboardShortcutsTest, CtrlCCopiesTheChartOnlyWithAChartInFrontAndNotFromAnEdit) {
    QAction* copy = quietItem(Ctl::CopyChartToClipboard1);
    QSignalSpy spy(copy, &QAction::triggered);
    // The settings page in front: Ctrl+C is not the chart's.
    QTest::keySequence(m_form.get(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(spy.count(), 0);
    auto* edit = qobject_cast<QLineEdit*>(m_form->control(Ctl::Edit_Trials));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // With an edit focused, Ctrl+C is left to the edit's own copy.
    QTest::keySequence(edit, QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(spy.count(), 0);
    showChartPage();
    QTest::keySequence(m_form.get(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(KeyboardShortcutsTest, ReturnOnTheFocusedStartButtonRunsIt) {
    QAction* start = quietItem(Ctl::Start1);
    QSignalSpy spy(start, &QAction::triggered);
    auto* button = m_form->findChild<QPushButton*>(Ctl::Button_Start);
    ASSERT_NE(button, nullptr);
    button->setFocus();
    // Return on the focused Start button goes through the Start1 action, so the spy on that action
    // counts it.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(KeyboardShortcutsTest, EveryMenuItemHasAMnemonicNoneTwiceInAMenu) {
    std::function<void(QMenu*)> check = [&](QMenu* menu) {
        QSet<QChar> seen;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QString text = a->text();
            // The mnemonic is the character after the first "&" that is not followed by another
            // "&".
            const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            ASSERT_GE(amp, 0) << text.toStdString();
            // Letters are compared in lower case, so "&S" and "&s" in one menu count as the same
            // mnemonic.
            const QChar m = text[amp + 1].toLower();
            EXPECT_FALSE(seen.contains(m))
                << menu->objectName().toStdString() << ": " << text.toStdString();
            seen.insert(m);
            // A submenu is checked with a set of its own, since mnemonics only need to differ
            // within one menu.
            if (a->menu() != nullptr) check(a->menu());
        }
    };
    int menus = 0;
    for (QAction* a : m_form->menuBar()->actions()) {
        if (a->menu() == nullptr) continue;
        ++menus;
        check(a->menu());
    }
    // At least five menus must exist, so that an empty menu bar cannot pass the check.
    EXPECT_GE(menus, 5);
    // Captions keep their words.
    EXPECT_EQ(m_form->menuItem(Ctl::Exi1)->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(m_form->menuItem(Ctl::SaveAs1)->text(), QStringLiteral("Save &As ..."));
}

}  // namespace
