#pragma once
// The flat drawing and measuring of menu bar items and popup menu items, over a platform style
// that draws everything else. The colours come from the tool's palette and from the widget's
// palette: button face QPalette::Window, menu QPalette::Base, menu text QPalette::Text (on the
// bar QPalette::WindowText), grey text the disabled group's text, the highlight, the button
// text for the check marks. While the tool's MenusOwnerDrawn is false everything is the
// platform style's. Owns its base style; the tool owns this one.
#include <QProxyStyle>

class TasXPThemeSupportTool;

class TasXPMenuStyle : public QProxyStyle {
    Q_OBJECT
  public:
    TasXPMenuStyle(const TasXPThemeSupportTool& tool, QStyle* platformStyle);

    // Extra room on top of the platform style's measure: a bar item 5 pixels wider; a popup
    // item 22 pixels wider (20 more with a shortcut or a sub-menu) and 1 pixel taller.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;

    static constexpr int GutterWidth = 22;  // the strip left of the captions
    static constexpr int CaptionLeft = 28;  // caption start from the item's left edge

  private:
    bool ownerDrawn() const;
    void drawBarItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawPopupItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawMenuBackground(const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const;

    const TasXPThemeSupportTool& m_tool;
};
