// The flat menus: hooking, measuring, drawing under a light and a dark palette, and the
// theme-change callbacks that palette and style changes set off.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>
#include <stdexcept>
#include <vector>

#include "lookandfeel/MenuPalette.h"
#include "lookandfeel/RGBHSL.h"
#include "lookandfeel/asXPMenuStyle.h"
#include "lookandfeel/asXPThemeSupportTool.h"

namespace {

// Builds a palette for a light or dark scheme, with grey disabled text, so that tests can switch
// the application palette and compare drawn pixels against known roles.
QPalette schemePalette(bool dark) {
    QPalette p;
    const QColor face = dark ? QColor(53, 53, 53) : QColor(240, 240, 240);
    const QColor base = dark ? QColor(35, 35, 35) : QColor(255, 255, 255);
    const QColor text = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor grey = dark ? QColor(127, 127, 127) : QColor(120, 120, 120);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Base, base);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        p.setColor(role, text);
        p.setColor(QPalette::Disabled, role, grey);
    }
    p.setColor(QPalette::Highlight, dark ? QColor(42, 130, 218) : QColor(0, 120, 215));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return p;
}

// HSL lightness of a colour, on the scale that the tests compare against 0.3 and 0.6 to judge how
// dark a fill is and how far text stands from it.
double lightness(const QColor& c) { return RGBToHSL(c.rgb()).L; }

// The tool is one shared instance, and the tests change the application palette and style. This
// fixture saves the palette, the style name and the owner-drawn flag before each test and puts
// them back after it, so no test sees another's state.
class ThemeSupportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_savedPalette = QApplication::palette();
        m_savedStyle = QApplication::style()->name();
        m_savedOwnerDrawn = tool().MenusOwnerDrawn();
        tool().StartTheming();
        // Each test starts with theming started and menus owner-drawn, so the flat drawing is
        // active unless the test turns it off.
        tool().SetMenusOwnerDrawn(true);
    }
    void TearDown() override {
        // A new style is created only when the style was changed, because setStyle sends style
        // changes that set off the tool's callbacks again.
        if (QApplication::style()->name() != m_savedStyle)
            QApplication::setStyle(QStyleFactory::create(m_savedStyle));
        QApplication::setPalette(m_savedPalette);
        tool().SetMenusOwnerDrawn(m_savedOwnerDrawn);
    }
    static TasXPThemeSupportTool& tool() { return TasXPThemeSupportTool::Instance(); }

    QPalette m_savedPalette;
    QString m_savedStyle;
    bool m_savedOwnerDrawn = false;
};

// Four callbacks are registered, and the owner of one is destroyed before the change. The expected
// 1, 2, 3 shows three things: callbacks run in the order they were added, a throwing callback does
// not stop the ones after it, and the callback of a destroyed owner is dropped, not run.
TEST_F(ThemeSupportTest, CallbacksRunInOrderPastAFailingOneAndEndWithTheirOwner) {
    std::vector<int> calls;
    QObject first, throwing, third;
    auto gone = std::make_unique<QObject>();
    tool().AddThemeCallback(&first, [&] { calls.push_back(1); });
    tool().AddThemeCallback(&throwing, [&] {
        calls.push_back(2);
        throw std::runtime_error("broken");
    });
    tool().AddThemeCallback(gone.get(), [&] { calls.push_back(99); });
    tool().AddThemeCallback(&third, [&] { calls.push_back(3); });
    // Destroying the owner must take its callback away; if it did not, 99 would appear among the
    // calls.
    gone.reset();

    tool().ThemeChanged();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThemeSupportTest, PaletteAndStyleChangesRecomputeAndCallBack) {
    QWidget someWindow;  // application style changes are announced to widgets
    QObject owner;
    int called = 0;
    tool().AddThemeCallback(&owner, [&] { ++called; });

    // A palette change must call back at least once and leave Palette equal to what PaletteFor
    // computes from the new application palette and the current theme state.
    QApplication::setPalette(schemePalette(true));
    EXPECT_GE(called, 1);
    EXPECT_EQ(tool().Palette(),
              TasXPThemeSupportTool::PaletteFor(QApplication::palette(), tool().ThemesInUse()));
    // Under the dark scheme the selection fill must be dark, below 0.3 lightness.
    EXPECT_LT(lightness(tool().Palette().SelectionFill), 0.3);

    ASSERT_TRUE(tool().ThemesInUse());
    QMenuBar bar;
    QMenu* menu = bar.addMenu(QStringLiteral("File"));
    // The menu is hooked before the style changes, so that the test can check that already hooked
    // widgets follow the new style.
    tool().HookMenuBarItem(&bar, menu->menuAction());

    called = 0;
    // The Windows style counts as unthemed: ThemesInUse turns false and the gutter takes the
    // classic bar-selected colour. The proxy's base becomes the new style, while the hooked bar
    // and menu keep the proxy.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    EXPECT_GE(called, 1);
    EXPECT_FALSE(tool().ThemesInUse());
    EXPECT_EQ(tool().Palette().Gutter, tool().Palette().BarSelectedClassic);
    // The hooked menus now draw over the classic style.
    auto* menuStyle = qobject_cast<QProxyStyle*>(tool().MenuStyle());
    ASSERT_NE(menuStyle, nullptr);
    EXPECT_EQ(menuStyle->baseStyle()->name().toLower(), QStringLiteral("windows"));
    EXPECT_EQ(menu->style(), tool().MenuStyle());
    EXPECT_EQ(bar.style(), tool().MenuStyle());

    // Fusion counts as themed, so ThemesInUse turns back on.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_TRUE(tool().ThemesInUse());
}

// Hooking the File item must reach the bar, File and both nested menus, giving them the menu style
// and the Verdana font. Other is a sibling item on the same bar and keeps its own style.
TEST_F(ThemeSupportTest, HookingReachesEveryMenuBelowTheItemAndNoOther) {
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("File"));
    QMenu* sub = file->addMenu(QStringLiteral("Recent"));
    QMenu* deeper = sub->addMenu(QStringLiteral("Older"));
    QMenu* other = bar.addMenu(QStringLiteral("Other"));
    tool().HookMenuBarItem(&bar, file->menuAction());

    for (QWidget* w : std::initializer_list<QWidget*>{&bar, file, sub, deeper}) {
        EXPECT_EQ(w->style(), tool().MenuStyle()) << w->objectName().toStdString();
        EXPECT_EQ(w->font().family(), QStringLiteral("Verdana"));
    }
    EXPECT_NE(other->style(), tool().MenuStyle());
}

// The proxy must add fixed room to the base style's size only while menus are owner-drawn. The
// amounts are 5 wide for a bar item, 22 wide and 1 high for a plain item or separator, and 42 wide
// when there is a shortcut after a tab or a sub-menu arrow.
TEST_F(ThemeSupportTest, MeasuringAddsRoomOnlyWhileOwnerDrawn) {
    QMenuBar bar;
    QMenu* menu = bar.addMenu(QStringLiteral("File"));
    tool().HookMenuBarItem(&bar, menu->menuAction());
    auto* style = qobject_cast<QProxyStyle*>(tool().MenuStyle());
    ASSERT_NE(style, nullptr);

    const struct {
        const char* name;
        QStyle::ContentsType type;
        QStyleOptionMenuItem::MenuItemType item;
        const char* text;
        QSize extra;
    } cases[] = {
        {"bar item", QStyle::CT_MenuBarItem, QStyleOptionMenuItem::Normal, "File", {5, 0}},
        {"plain item", QStyle::CT_MenuItem, QStyleOptionMenuItem::Normal, "Save", {22, 1}},
        {"with shortcut",
         QStyle::CT_MenuItem,
         QStyleOptionMenuItem::Normal,
         "Save\tCtrl+S",
         {42, 1}},
        {"sub-menu", QStyle::CT_MenuItem, QStyleOptionMenuItem::SubMenu, "Recent", {42, 1}},
        {"separator", QStyle::CT_MenuItem, QStyleOptionMenuItem::Separator, "", {22, 1}},
    };
    for (const auto& c : cases) {
        QStyleOptionMenuItem option;
        option.initFrom(menu);
        option.menuItemType = c.item;
        option.text = QLatin1String(c.text);
        const QSize contents(60, 16);
        // The base size is measured for each case, so the expected sums hold whatever the platform
        // style returns.
        const QSize base = style->baseStyle()->sizeFromContents(c.type, &option, contents, menu);
        tool().SetMenusOwnerDrawn(true);
        EXPECT_EQ(style->sizeFromContents(c.type, &option, contents, menu), base + c.extra)
            << c.name;
        // With owner drawing off, the proxy must return the base size unchanged.
        tool().SetMenusOwnerDrawn(false);
        EXPECT_EQ(style->sizeFromContents(c.type, &option, contents, menu), base) << c.name;
    }
}

// Runs each drawing test twice, with the bool parameter choosing the dark palette over the light
// one.
class ThemedDrawingTest : public ThemeSupportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ThemedDrawingTest, PopupItemsDrawGutterSelectionSeparatorAndMarks) {
    const bool dark = GetParam();
    QApplication::setPalette(schemePalette(dark));
    const QPalette pal = QApplication::palette();
    QMenuBar bar;
    QMenu* menu = bar.addMenu(QStringLiteral("File"));
    QAction* open = menu->addAction(QStringLiteral("Open ..."));
    QAction* separator = menu->addSeparator();
    QAction* title = menu->addAction(QStringLiteral("Show Title"));
    title->setCheckable(true);
    title->setChecked(true);
    auto* group = new QActionGroup(menu);
    QAction* choice = menu->addAction(QStringLiteral("Choice"));
    choice->setCheckable(true);
    choice->setChecked(true);
    group->addAction(choice);
    QAction* start = menu->addAction(QStringLiteral("Start"));
    start->setShortcut(QKeySequence(Qt::Key_F5));
    // setActiveAction makes Open the selected item, so its row is drawn in the selected state.
    tool().HookMenuBarItem(&bar, menu->menuAction());
    menu->setActiveAction(open);

    // grab renders the menu off screen into an image, so pixels can be read without showing the
    // menu.
    const QImage image = menu->grab().toImage();
    const TMenuPalette& colors = tool().Palette();
    auto at = [&](int x, int y) { return image.pixelColor(x, y).rgb(); };
    auto middle = [&](QAction* a) { return menu->actionGeometry(a).center().y(); };

    // An unselected item: the gutter strip, then the menu colour.
    const QRect plain = menu->actionGeometry(start);
    // Three pixels in lies inside the gutter strip. Two pixels in from the right edge lies on the
    // menu's Base colour.
    EXPECT_EQ(at(plain.left() + 3, middle(start)), colors.Gutter.rgb());
    EXPECT_EQ(at(plain.right() - 2, middle(start)), pal.color(QPalette::Base).rgb());

    // The selected item: a band one pixel in from top and bottom, framed in the highlight,
    // in place of the gutter, which leaves the menu colour above and below it.
    const QRect sel = menu->actionGeometry(open);
    // Column 0 is the highlight frame and columns 5 in from each side are the fill. The top row
    // stays Base because the band starts one pixel down.
    EXPECT_EQ(at(sel.left(), middle(open)), pal.color(QPalette::Highlight).rgb());
    EXPECT_EQ(at(sel.left() + 5, middle(open)), colors.SelectionFill.rgb());
    EXPECT_EQ(at(sel.right() - 3, middle(open)), colors.SelectionFill.rgb());
    EXPECT_EQ(at(sel.left() + 5, sel.top()), pal.color(QPalette::Base).rgb());

    // The separator: the gutter strip and a line from 32 pixels in, in the gutter colour.
    const QRect sep = menu->actionGeometry(separator);
    // The line's row is the middle of the separator's rectangle: twice the top plus the height,
    // halved.
    const int lineY = (sep.top() + sep.top() + sep.height()) / 2;
    EXPECT_EQ(at(sep.left() + 3, lineY), colors.Gutter.rgb());
    // Pixel 31 is still Base, the gap between the gutter and the line that starts at 32, while
    // pixel 40 lies on the line.
    EXPECT_EQ(at(sep.left() + 31, lineY), pal.color(QPalette::Base).rgb());
    EXPECT_EQ(at(sep.left() + 40, lineY), colors.Gutter.rgb());

    // Checked items: a framed box 20 wide holding the tick or the disc in the button text
    // colour.
    auto markPixels = [&](QAction* a) {
        const QRect g = menu->actionGeometry(a);
        int n = 0;
        for (int y = g.top() + 2; y < g.bottom() - 1; ++y)
            for (int x = g.left() + 1; x < g.left() + 19; ++x)
                n += at(x, y) == pal.color(QPalette::ButtonText).rgb();
        return n;
    };
    const QRect box = menu->actionGeometry(title);
    EXPECT_EQ(at(box.left(), middle(title)), pal.color(QPalette::Highlight).rgb());
    EXPECT_EQ(at(box.left() + 1, box.top() + 2), colors.SelectionFill.rgb());
    // The tick and the disc come out at 16 and 21 pixels, and these exact counts tell the two
    // marks apart.
    EXPECT_EQ(markPixels(title), 16);
    EXPECT_EQ(markPixels(choice), 21);

    // The text stays readable on the selection in either scheme.
    EXPECT_GT(std::abs(lightness(colors.SelectionFill) - lightness(pal.color(QPalette::Text))),
              0.6);
}

TEST_P(ThemedDrawingTest, BarItemsDrawOpenAndHotStates) {
    QApplication::setPalette(schemePalette(GetParam()));
    const QPalette pal = QApplication::palette();
    const TMenuPalette& colors = tool().Palette();
    const QRgb face = pal.color(QPalette::Window).rgb();

    // Each state is drawn into a 60 x 20 image filled with magenta first, so a pixel left
    // unpainted fails against the face colour. A bar is hooked before MenuStyle is used, as in the
    // other tests, and no widget is passed to drawControl.
    auto draw = [&](QStyle::State state) {
        QImage image(60, 20, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QStyleOptionMenuItem option;
        option.palette = pal;
        option.rect = QRect(0, 0, 60, 20);
        option.state = QStyle::State_Enabled | state;
        option.menuItemType = QStyleOptionMenuItem::Normal;
        QPainter painter(&image);
        QMenuBar bar;
        QMenu* menu = bar.addMenu(QString());
        tool().HookMenuBarItem(&bar, menu->menuAction());
        tool().MenuStyle()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, nullptr);
        return image;
    };

    // Dropped down: an open frame one pixel down and four in from the right, and a stepped
    // shadow three pixels wide beside it.
    const QImage open = draw(QStyle::State_Selected | QStyle::State_Sunken);
    const struct {
        int x, y;
        QRgb expected;
    } openPixels[] = {
        {10, 0, face},
        {0, 10, colors.BarFrame.rgb()},
        {10, 1, colors.BarFrame.rgb()},
        {56, 10, colors.BarFrame.rgb()},
        {10, 19, face},
        {30, 10, face},
        {57, 3, face},
        {57, 4, colors.BarShadow.rgb()},
        {58, 4, face},
        {58, 5, colors.BarShadow.rgb()},
        {59, 5, face},
        {59, 19, colors.BarShadow.rgb()},
    };
    for (const auto& p : openPixels)
        EXPECT_EQ(open.pixelColor(p.x, p.y).rgb(), p.expected) << "open at " << p.x << ',' << p.y;

    // Hot: the selection fill framed in the highlight.
    const QImage hot = draw(QStyle::State_Selected);
    const QRgb highlight = pal.color(QPalette::Highlight).rgb();
    const struct {
        int x, y;
        QRgb expected;
    } hotPixels[] = {
        {10, 0, face},
        {0, 10, highlight},
        {55, 10, highlight},
        {10, 19, highlight},
        {10, 10, colors.SelectionFill.rgb()},
        {56, 10, face},
    };
    for (const auto& p : hotPixels)
        EXPECT_EQ(hot.pixelColor(p.x, p.y).rgb(), p.expected) << "hot at " << p.x << ',' << p.y;
}

// Names the instances Light and Dark so that failures show the scheme.
INSTANTIATE_TEST_SUITE_P(LightAndDark, ThemedDrawingTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
