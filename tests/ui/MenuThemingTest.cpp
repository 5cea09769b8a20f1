// The main window and the menu theming: its five menus hooked, the hidden first item, and the
// chart colours following a change of the platform style.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <memory>

#include "DirectoryControlRestorer.h"
#include "lookandfeel/asXPThemeSupportTool.h"
#include "settings/ControlNames.h"
#include "ui/charts/ResultChart.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"

namespace {

// Reads the background colour of a chart's axis rectangle, finding the chart by name through the
// results tab widget. This is the colour the theme sets on each chart.
QColor chartColor(const TMonteCarloForm& form, QLatin1String chart) {
    return form.resultPages()->chart(chart)->axisRect()->backgroundBrush().color();
}

// The documents folder is pointed at a temporary directory before anything is built. Theming is
// started before the form exists, and the checks below expect the form built afterwards to carry
// the theme's menu style.
TEST(MenuThemingTest, MainWindowHooksItsMenusAndRecoloursChartsOnAStyleChange) {
    // Declared first, so it is destroyed last, after the form and the temporary directory.
    const TDirectoryControlRestorer restoreFolders;
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    TDirectoryControl::Instance().SetDocumentsFolder(docs.path());
    TDirectoryControl::Instance().SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    TasXPThemeSupportTool& theme = TasXPThemeSupportTool::Instance();
    theme.StartTheming();
    // Kept so the platform style can be put back at the end, where the last checks expect themed
    // white charts to return.
    const QString platformStyle = QApplication::style()->name();

    auto form = std::make_unique<TMonteCarloForm>();
    // Showing the form and running the event queue lets the work done on show happen before
    // anything is checked.
    form->show();
    QApplication::processEvents();

    EXPECT_TRUE(theme.MenusOwnerDrawn());
    EXPECT_EQ(form->menuBar()->style(), theme.MenuStyle());
    // Each of the five top-level items must exist, own a submenu, and give that submenu the
    // theme's menu style. The item's name is streamed into any failure.
    for (QLatin1String item :
         {Ctl::File1, Ctl::Simulation1, Ctl::Chart1, Ctl::Menu_Tool, Ctl::Help1}) {
        QAction* action = form->menuItem(item);
        ASSERT_NE(action, nullptr) << item.data();
        ASSERT_NE(action->menu(), nullptr) << item.data();
        EXPECT_EQ(action->menu()->style(), theme.MenuStyle()) << item.data();
    }
    // The MM_XP item stays on the bar but is never visible.
    EXPECT_FALSE(form->menuItem(Ctl::MM_XP)->isVisible());

    ASSERT_TRUE(theme.ThemesInUse());
    // While themes are in use, a chart's background is plain white.
    EXPECT_EQ(chartColor(*form, Ctl::Chart_EquityDistribution), QColor(Qt::white));

    // The classic style: no themes, so the charts take the colour of the panel around them.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // Switching to the "Windows" style from the style factory turns ThemesInUse off.
    EXPECT_FALSE(theme.ThemesInUse());
    const QColor panel =
        form->findChild<QWidget*>(Ctl::Panel_Chart)->palette().color(QPalette::Window);
    // If the panel were itself white, the loop below could not tell a themed chart from an
    // unthemed one, so the test stops here instead.
    ASSERT_NE(panel, QColor(Qt::white));
    for (TResultChart* chart : form->resultPages()->charts())
        EXPECT_EQ(chart->axisRect()->backgroundBrush().color(), panel)
            << chart->objectName().toStdString();

    // Going back to the recorded style turns themes on again. A different chart than before is
    // checked to show that the recolouring reaches more than one chart.
    QApplication::setStyle(QStyleFactory::create(platformStyle));
    EXPECT_TRUE(theme.ThemesInUse());
    EXPECT_EQ(chartColor(*form, Ctl::Chart_WorstEquity), QColor(Qt::white));
}

}  // namespace
