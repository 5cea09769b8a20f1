/*
 * Draws and measures menu bar items and popup menu items in a flat look over a platform style, and
 * passes every other element to that base style. While the tool's MenusOwnerDrawn is false,
 * everything goes to the base style. sizeFromContents and pixelMetric widen the items and set a
 * one-pixel panel with no side margin, so each popup item rect has room for the gutter, the check
 * box and the shortcut column. drawPrimitive and drawControl send the panel, frame, empty areas
 * and items to the private drawers. Those drawers read the tool's palette at each paint and take
 * face, base and text colours from the widget's palette.
 */
#include "asXPMenuStyle.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include "MenuGlyphs.h"
#include "asXPThemeSupportTool.h"

namespace {

// Rectangles here run from (l, t) to (r, b) with r and b just outside, as the drawing rules
// count them; QRect's right() and bottom() are the last pixels inside.
struct Box {
    int l, t, r, b;
    // Turns QRect's width and height into exclusive edges: QRect(10, 5, 20, 8) becomes l=10, t=5,
    // r=30, b=13.
    explicit Box(const QRect& rect)
        : l(rect.x()), t(rect.y()), r(rect.x() + rect.width()), b(rect.y() + rect.height()) {}
    Box(int left, int top, int right, int bottom) : l(left), t(top), r(right), b(bottom) {}
    // Inverse of the QRect constructor, so Box(rect).rect() gives rect back; a box with r below l
    // yields a negative width.
    QRect rect() const { return QRect(l, t, r - l, b - t); }
};

// Does nothing for an empty or inverted box, so callers can shrink boxes, as with r2.r -= 4,
// without checking first.
void fill(QPainter* p, const Box& box, const QColor& color) {
    if (box.r > box.l && box.b > box.t) p->fillRect(box.rect(), color);
}

// A one-pixel outline on the box's outermost pixels.
void frame(QPainter* p, const Box& box, const QColor& color) {
    if (box.r <= box.l || box.b <= box.t) return;
    p->setPen(QPen(color, 1));
    p->setBrush(Qt::NoBrush);
    // A one-pixel drawRect covers width + 1 pixels, so one is taken off each side: a box from 0 to
    // 20 gets its outline on columns 0 and 19.
    p->drawRect(QRect(box.l, box.t, box.r - box.l - 1, box.b - box.t - 1));
}

// Lines from the first point up to, not including, the second, as a pen moved and drawn to it.
void vline(QPainter* p, int x, int y1, int y2) {
    // drawLine includes both end points, so the last pixel drawn is y2 - 1; y2 at or above y1
    // draws nothing.
    if (y2 > y1) p->drawLine(x, y1, x, y2 - 1);
}
void hline(QPainter* p, int x1, int x2, int y) {
    if (x2 > x1) p->drawLine(x1, y, x2 - 1, y);
}

// Shows or hides the & mnemonic underline as the style's SH_UnderlineShortcut hint answers for
// this option and widget.
int mnemonicFlag(const QStyle* style, const QStyleOption* option, const QWidget* widget) {
    return style->styleHint(QStyle::SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                                          : Qt::TextHideMnemonic;
}

}  // namespace

// The tool is held by reference and must outlive this style; QProxyStyle takes the platform style
// as its base.
TasXPMenuStyle::TasXPMenuStyle(const TasXPThemeSupportTool& tool, QStyle* platformStyle)
    : QProxyStyle(platformStyle), m_tool(tool) {}

// Read on every call, so a SetMenusOwnerDrawn switch takes effect at the next measure or paint
// without rebuilding the style.
bool TasXPMenuStyle::ownerDrawn() const { return m_tool.MenusOwnerDrawn(); }

QSize TasXPMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const {
    // Starts from the base style's size, so the extras below are added to the platform measure
    // rather than replacing it.
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (!ownerDrawn()) return s;
    if (type == CT_MenuBarItem) {
        s.rwidth() += 5;
    } else if (type == CT_MenuItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Menus here never have image lists.
        s.rwidth() += 20;
        // This room sits at the right edge, where drawPopupItem draws the shortcut, ending 6
        // pixels in, and the arrow, from 16 to 4 pixels in.
        if (item && (item->menuItemType == QStyleOptionMenuItem::SubMenu ||
                     item->text.contains(QLatin1Char('\t'))))
            s.rwidth() += 20;
        s.rwidth() += 2;
        s.rheight() += 1;
    }
    return s;
}

int TasXPMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
    // Under owner drawing, a 1-pixel panel frame and no horizontal margin put items right against
    // the frame; drawMenuBackground adds these two values to find the gutter's inset.
    if (ownerDrawn()) {
        switch (metric) {
            case PM_MenuPanelWidth:
                return 1;
            case PM_MenuHMargin:
                return 0;
            case PM_MenuVMargin:
                return 2;
            default:
                break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void TasXPMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (ownerDrawn()) {
        switch (element) {
            case PE_PanelMenu:
                drawMenuBackground(option, painter, widget);
                return;
            case PE_FrameMenu:
                // save and restore because frame changes the pen and brush that the caller's
                // painter must get back.
                painter->save();
                frame(painter, Box(option->rect), m_tool.Palette().BarFrame);
                painter->restore();
                return;
            case PE_PanelMenuBar:
                // The bar background uses the widget palette's Window colour, the same face colour
                // that drawBarItem fills items with.
                painter->fillRect(option->rect, option->palette.color(QPalette::Window));
                return;
            default:
                break;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TasXPMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (ownerDrawn()) {
        switch (element) {
            case CE_MenuBarItem:
                drawBarItem(option, painter, widget);
                return;
            case CE_MenuBarEmptyArea:
                painter->fillRect(option->rect, option->palette.color(QPalette::Window));
                return;
            case CE_MenuItem:
                drawPopupItem(option, painter, widget);
                return;
            case CE_MenuEmptyArea:
                // The menu's leftover area gets the same base and gutter as the panel, so the
                // gutter continues below the last item.
                drawMenuBackground(option, painter, widget);
                return;
            default:
                break;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TasXPMenuStyle::drawMenuBackground(const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const {
    const Box r(option->rect);
    // Under owner drawing this is 1 + 0 = 1, so for a rect starting at x 0 the gutter runs from 1
    // to 23, just inside the frame.
    const int inset = pixelMetric(PM_MenuPanelWidth, option, widget) +
                      pixelMetric(PM_MenuHMargin, option, widget);
    // The whole panel is filled with Base first; the gutter is drawn over it.
    painter->fillRect(option->rect, option->palette.color(QPalette::Active, QPalette::Base));
    fill(painter, Box(r.l + inset, r.t, r.l + inset + GutterWidth, r.b), m_tool.Palette().Gutter);
}

void TasXPMenuStyle::drawBarItem(const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // An option that is not a menu item option draws nothing.
    if (!item) return;
    const TMenuPalette& colors = m_tool.Palette();
    const QPalette& pal = option->palette;
    const bool themes = m_tool.ThemesInUse();
    const QColor face = pal.color(QPalette::Active, QPalette::Window);
    // Without a widget, the bar counts as active; eventFilter repaints hooked bars when activation
    // changes, so this test runs again.
    const bool active = widget == nullptr || widget->isActiveWindow();
    const bool enabled = option->state & State_Enabled;
    const QColor text = active && enabled ? pal.color(QPalette::Active, QPalette::WindowText)
                                          : pal.color(QPalette::Disabled, QPalette::WindowText);
    // Selected with Sunken is drawn as pressed; selected without Sunken is drawn as hot.
    const bool selected = (option->state & State_Selected) && (option->state & State_Sunken);
    const bool hot = (option->state & State_Selected) && !(option->state & State_Sunken);

    painter->save();
    // Antialiasing off keeps the one-pixel lines on whole pixels.
    painter->setRenderHint(QPainter::Antialiasing, false);
    const Box r(option->rect);
    // The item is first filled and outlined in the face colour, covering any earlier pressed or
    // hot drawing.
    fill(painter, r, face);
    frame(painter, r, face);

    // r2 always loses 4 pixels on the right, so the text centres at the same place in every state;
    // when pressed, those pixels hold the right line and the shadow.
    Box r2 = r;
    if (selected) {
        r2.t += 1;
        r2.r -= 4;
        // With themes, the pressed item keeps the face colour; without them, it takes the classic
        // pressed fill.
        fill(painter, r2, themes ? face : colors.BarSelectedClassic);
        // Open at the bottom, where the dropped menu joins it, with a shadow on its right.
        painter->setPen(QPen(colors.BarFrame, 1));
        vline(painter, r2.l, r2.t, r2.b);
        hline(painter, r2.l, r2.r, r2.t);
        // This right line sits at r2.r, one pixel outside the filled area, on the first of the 4
        // pixels taken off.
        vline(painter, r2.r, r2.t, r2.b);
        painter->setPen(QPen(colors.BarShadow, 1));
        // Three shadow columns right of the line, each starting one pixel lower: for r2.t = 1 they
        // start at rows 4, 5 and 6.
        for (int i = 1; i <= 3; ++i) vline(painter, r2.r + i, r2.t + 2 + i, r2.b);
    } else if (hot) {
        r2.t += 1;
        r2.r -= 4;
        fill(painter, r2, themes ? colors.SelectionFill : colors.SelectionFillClassic);
        // A hot item gets a full highlight outline over the selection fill.
        frame(painter, r2, pal.color(QPalette::Active, QPalette::Highlight));
    } else {
        r2.r -= 4;
    }

    painter->setPen(text);
    painter->drawText(r2.rect(),
                      Qt::AlignCenter | Qt::TextSingleLine | mnemonicFlag(this, option, widget),
                      item->text);
    painter->restore();
}

void TasXPMenuStyle::drawPopupItem(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item) return;
    const TMenuPalette& colors = m_tool.Palette();
    const QPalette& pal = option->palette;
    const bool themes = m_tool.ThemesInUse();
    const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor selectionFill = themes ? colors.SelectionFill : colors.SelectionFillClassic;
    const bool enabled = option->state & State_Enabled;
    const bool selected = option->state & State_Selected;
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const Box r(option->rect);
    // Disabled items skip the Base fill.
    if (enabled) fill(painter, r, pal.color(QPalette::Active, QPalette::Base));
    // Separators and disabled items never get the selection band; the band leaves one pixel free
    // at the top and the bottom.
    if (selected && enabled && !separator) {
        const Box band(r.l, r.t + 1, r.r, r.b - 1);
        fill(painter, band, selectionFill);
        frame(painter, band, highlight);
    }
    // The gutter is painted only where no band covers it, so a selected item's band runs across
    // the gutter too.
    if (!selected || !enabled || separator)
        fill(painter, Box(r.l, r.t, r.l + GutterWidth, r.b), colors.Gutter);

    if (separator) {
        painter->setPen(QPen(themes ? colors.Gutter : colors.SeparatorClassic, 1));
        // The line runs from 32 pixels in to 10 before the right edge, on the middle row: for t=0
        // and b=9, that is row 4.
        hline(painter, r.l + 32, r.r - 10, (r.t + r.b) / 2);
        painter->restore();
        return;
    }

    const QColor text = enabled ? pal.color(QPalette::Active, QPalette::Text)
                                : pal.color(QPalette::Disabled, QPalette::Text);
    QFont font = painter->font();
    // Only the default item changes the painter's font; the restore at the end undoes it.
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
        font.setBold(true);
        painter->setFont(font);
    }
    // A tab splits caption from shortcut: "Save\tCtrl+S" gives "Save" and "Ctrl+S"; with no tab,
    // the shortcut is empty and not drawn.
    const int tab = item->text.indexOf(QLatin1Char('\t'));
    const QString caption = tab < 0 ? item->text : item->text.left(tab);
    const QString shortcut = tab < 0 ? QString() : item->text.mid(tab + 1);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // The caption starts CaptionLeft (28) pixels in, past the 22-pixel gutter, and stops 22 before
    // the right edge, clear of the arrow.
    const Box captionBox(r.l + CaptionLeft, r.t, r.r - 22, r.b);
    QRect drawn;
    painter->setPen(text);
    painter->drawText(captionBox.rect(), flags | mnemonicFlag(this, option, widget), caption,
                      &drawn);
    if (!shortcut.isEmpty()) {
        // The shortcut box starts after the drawn caption, so the right-aligned shortcut cannot
        // run over it; with no caption, the box starts where a caption would.
        const int from = caption.isEmpty() ? captionBox.l : drawn.x() + drawn.width();
        painter->drawText(Box(from, r.t, r.r - 6, r.b).rect(),
                          Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The copied option is narrowed to the 12-pixel arrow column and given the item's text
        // colour, so the arrow greys out with the text; proxy() lets any style layered above draw
        // it.
        QStyleOption arrow(*option);
        arrow.rect = Box(r.r - 16, r.t, r.r - 4, r.b).rect();
        arrow.palette.setColor(QPalette::ButtonText, text);
        arrow.palette.setColor(QPalette::WindowText, text);
        proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }

    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    // The check box covers the gutter's first 20 pixels, one pixel in from the top and the bottom.
    const Box checkBox(r.l, r.t + 1, r.l + 20, r.b - 1);
    if (checked) {
        fill(painter, checkBox, selectionFill);
        frame(painter, checkBox, highlight);
    }
    if (!item->icon.isNull()) {
        const QRect box = Box(r.l + 1, r.t + 2, r.l + 21, r.b - 1).rect();
        // The icon side is the smaller of its 20-wide box and the small icon size, so a larger
        // icon is shrunk to fit.
        const int side = qMin(qMin(box.width(), box.height()),
                              proxy()->pixelMetric(PM_SmallIconSize, option, widget));
        const QPixmap pixmap =
            item->icon.pixmap(QSize(side, side), painter->device()->devicePixelRatio(),
                              enabled ? QIcon::Normal : QIcon::Disabled);
        // deviceIndependentSize gives logical pixels, so at device pixel ratio 2 a 32-pixel pixmap
        // fills a 16-pixel target centred in the box.
        QRect target(QPoint(0, 0), pixmap.deviceIndependentSize().toSize());
        target.moveCenter(box.center());
        painter->drawPixmap(target, pixmap);
        // The outline is drawn again after the icon, so an icon running over the check box cannot
        // hide it.
        if (checked) frame(painter, checkBox, highlight);
    } else if (checked) {
        // Without an icon, a checked item shows a glyph: a circle for an exclusive check, a tick
        // otherwise.
        const QImage glyph =
            MenuGlyphImage(item->checkType == QStyleOptionMenuItem::Exclusive ? TMenuGlyph::Circle
                                                                              : TMenuGlyph::Check,
                           pal.color(QPalette::Active, QPalette::ButtonText));
        const Box inner(checkBox.l + 1, checkBox.t + 1, checkBox.r - 1, checkBox.b - 1);
        // Centres the glyph one pixel inside the outline; integer division drops an odd leftover
        // pixel toward the top-left.
        painter->drawImage(inner.l + (inner.r - inner.l - glyph.width()) / 2,
                           inner.t + (inner.b - inner.t - glyph.height()) / 2, glyph);
    }
    painter->restore();
}
