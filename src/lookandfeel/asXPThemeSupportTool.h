#pragma once
// The flat office look of the main window's menus and the theme-change callbacks. One instance
// for the program (Instance()), created on first use once a QApplication exists and deleted
// when the QApplication ends. User-interface thread only.
//
// ThemesInUse: the theme switch is on (StartTheming) and the application's platform style draws
// themed controls, i.e. it is not the classic "Windows" style. The palette follows the
// application's palette (PaletteFor). Menus switch to the flat drawing when they are hooked and
// MenusOwnerDrawn is true; until then, and for every menu never hooked, the platform style
// draws as usual.
//
// Whenever the application's palette or style changes, the tool recomputes ThemesInUse and the
// palette, puts its menu style over the new platform style and then calls every theme-change
// callback, in the order they were added. A callback that throws is skipped and the next one
// called; a callback whose owner has been deleted is dropped.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <functional>
#include <memory>

#include "MenuPalette.h"

class QAction;
class QMenu;
class QMenuBar;
class QPalette;
class QStyle;
class QWidget;
class TasXPMenuStyle;

class TasXPThemeSupportTool : public QObject {
    Q_OBJECT
  public:
    static TasXPThemeSupportTool& Instance();
    ~TasXPThemeSupportTool() override;

    // Start-up, before any window is created: turns the theme switch on and computes
    // ThemesInUse and the palette again. (The tool follows palette and style changes from its
    // creation on.)
    void StartTheming();

    bool ThemesInUse() const { return m_themesInUse; }
    bool MenusOwnerDrawn() const { return m_menusOwnerDrawn; }
    void SetMenusOwnerDrawn(bool ownerDrawn);
    const TMenuPalette& Palette() const { return m_palette; }

    // callback runs on every theme change for as long as owner exists.
    void AddThemeCallback(QObject* owner, std::function<void()> callback);

    // item, a top-level item of bar, gets the bar drawing; its menu and every menu below it get
    // the popup drawing. Each hooked widget takes the menu style and the font family "Verdana"
    // (its size kept). An item without a menu hooks only the bar.
    void HookMenuBarItem(QMenuBar* bar, QAction* item);

    // What a change of the application's palette or style sets off.
    void ThemeChanged();

    // The style the hooked menus draw with; owned by the tool, replaced on a style change.
    QStyle* MenuStyle() const;

    // Whether a platform style counts as themed: any but the classic "Windows" style.
    static bool IsThemedStyle(const QStyle* style);
    // The menu palette for an application palette: highlight QPalette::Highlight, button face
    // QPalette::Window (the colour of bars and dialogs); dark when QPalette::Text is lighter
    // than QPalette::Base.
    static TMenuPalette PaletteFor(const QPalette& palette, bool themesInUse);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Callback {
        QPointer<QObject> owner;
        std::function<void()> run;
    };

    TasXPThemeSupportTool();
    void recompute();
    void rebuildMenuStyle();
    void hookWidget(QWidget* widget);
    void hookMenu(QMenu* menu);

    bool m_themeSwitch = false;
    bool m_themesInUse = false;
    bool m_menusOwnerDrawn = false;
    TMenuPalette m_palette;

    QRecursiveMutex m_callbackLock;
    QList<Callback> m_callbacks;

    std::unique_ptr<TasXPMenuStyle> m_menuStyle;
    const QStyle* m_appStyle = nullptr;       // the application's style at the last recompute
    const QStyle* m_menuStyleBase = nullptr;  // the application's style m_menuStyle copies
    QList<QPointer<QWidget>> m_hooked;
};
