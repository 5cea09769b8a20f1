/*
 * Keeps one program-wide tool that follows the application's palette and style, derives the flat
 * menu palette from them, and owns the proxy style that hooked bars and menus draw with. An
 * application-wide event filter turns palette and style changes into ThemeChanged. ThemeChanged
 * recomputes the state, rebuilds the menu style when the platform style changed, repaints hooked
 * widgets and runs the callbacks. Hooked widgets are held by QPointer, so deleted ones are skipped
 * and later pruned.
 */
#include "asXPThemeSupportTool.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMutexLocker>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "RGBHSL.h"
#include "asXPMenuStyle.h"

namespace {

TasXPThemeSupportTool* g_instance = nullptr;

// Registered through qAddPostRoutine, so it runs while the QApplication is being destroyed, taking
// the tool and its menu style with it.
void DeleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

double lightness(const QColor& color) { return RGBToHSL(color.rgb()).L; }

}  // namespace

TasXPThemeSupportTool& TasXPThemeSupportTool::Instance() {
    if (!g_instance) {
        g_instance = new TasXPThemeSupportTool();
        qAddPostRoutine(DeleteInstance);
    }
    return *g_instance;
}

TasXPThemeSupportTool::TasXPThemeSupportTool() {
    recompute();
    // The filter sees every object's events, which is how palette changes on qApp and style
    // changes on any widget reach ThemeChanged.
    qApp->installEventFilter(this);
}

TasXPThemeSupportTool::~TasXPThemeSupportTool() {
    if (qApp) qApp->removeEventFilter(this);
    // Surviving hooked widgets return to the application style before m_menuStyle is destroyed
    // with the tool, so none is left on a deleted style.
    for (const QPointer<QWidget>& w : std::as_const(m_hooked)) {
        if (w) w->setStyle(nullptr);
    }
}

void TasXPThemeSupportTool::StartTheming() {
    // On Windows this is also where windows that stop responding are kept from being replaced
    // by ghost windows and keep the classic frame under the compositor. Under X11 and Wayland
    // the window manager owns both, so there is nothing more to do.
    m_themeSwitch = true;
    // Recomputed at once, so ThemesInUse reflects the switch without waiting for a theme change.
    recompute();
}

void TasXPThemeSupportTool::SetMenusOwnerDrawn(bool ownerDrawn) {
    // An unchanged value causes no repaint.
    if (m_menusOwnerDrawn == ownerDrawn) return;
    m_menusOwnerDrawn = ownerDrawn;
    for (const QPointer<QWidget>& w : std::as_const(m_hooked)) {
        if (w) w->update();
    }
}

bool TasXPThemeSupportTool::IsThemedStyle(const QStyle* style) {
    // Compares the name case-insensitively; a null style counts as not themed.
    return style != nullptr &&
           style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

TMenuPalette TasXPThemeSupportTool::PaletteFor(const QPalette& palette, bool themesInUse) {
    // Dark when the text is lighter than the base: white text on a black base gives L near 1
    // against near 0.
    const bool dark = lightness(palette.color(QPalette::Active, QPalette::Text)) >
                      lightness(palette.color(QPalette::Active, QPalette::Base));
    return TMenuPalette::Derive(palette.color(QPalette::Active, QPalette::Highlight),
                                palette.color(QPalette::Active, QPalette::Window), themesInUse,
                                dark);
}

void TasXPThemeSupportTool::recompute() {
    m_appStyle = QApplication::style();
    m_themesInUse = m_themeSwitch && IsThemedStyle(m_appStyle);
    m_palette = PaletteFor(QGuiApplication::palette(), m_themesInUse);
}

void TasXPThemeSupportTool::AddThemeCallback(QObject* owner, std::function<void()> callback) {
    // The mutex is recursive, so a callback run from ThemeChanged, which holds this lock, can add
    // another without deadlock.
    QMutexLocker lock(&m_callbackLock);
    m_callbacks.append({owner, std::move(callback)});
}

void TasXPThemeSupportTool::ThemeChanged() {
    recompute();
    // A palette-only change keeps the menu style; before any widget is hooked, there is no menu
    // style to rebuild.
    if (m_menuStyle && m_appStyle != m_menuStyleBase) rebuildMenuStyle();
    for (const QPointer<QWidget>& w : std::as_const(m_hooked)) {
        if (w) w->update();
    }

    QMutexLocker lock(&m_callbackLock);
    m_callbacks.removeIf([](const Callback& c) { return c.owner.isNull(); });
    // A copy: a callback may add another one.
    const QList<Callback> callbacks = m_callbacks;
    for (const Callback& c : callbacks) {
        // An earlier callback in this run may have deleted this one's owner.
        if (c.owner.isNull()) continue;
        try {
            c.run();
        } catch (...) {
        }
    }
}

bool TasXPThemeSupportTool::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
            if (watched == qApp) ThemeChanged();
            break;
        case QEvent::StyleChange:
            // Sent to every widget once the application has its new style; the first counts.
            if (QApplication::style() != m_appStyle) ThemeChanged();
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // A hooked bar's captions turn grey while its window is inactive.
            if (auto* bar = qobject_cast<QMenuBar*>(watched);
                bar && m_menuStyle && bar->style() == m_menuStyle.get())
                bar->update();
            break;
        default:
            break;
    }
    // Never consumes an event.
    return false;
}

QStyle* TasXPThemeSupportTool::MenuStyle() const { return m_menuStyle.get(); }

void TasXPThemeSupportTool::rebuildMenuStyle() {
    // A new instance of the same platform style by name, because QProxyStyle takes ownership of
    // its base; Fusion is used when the name cannot be created.
    QStyle* base = QStyleFactory::create(m_appStyle->name());
    if (!base) base = QStyleFactory::create(QStringLiteral("Fusion"));
    auto style = std::make_unique<TasXPMenuStyle>(*this, base);
    for (const QPointer<QWidget>& w : std::as_const(m_hooked)) {
        // Widgets move to the new style before the move below destroys the old one.
        if (w) w->setStyle(style.get());
    }
    m_menuStyle = std::move(style);
    m_menuStyleBase = m_appStyle;
}

void TasXPThemeSupportTool::hookWidget(QWidget* widget) {
    // Dead entries are pruned first; a widget already in the list returns early, so it is never
    // listed twice.
    m_hooked.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
    for (const QPointer<QWidget>& w : std::as_const(m_hooked)) {
        if (w == widget) return;
    }
    // The menu style is built on the first hook.
    if (!m_menuStyle) rebuildMenuStyle();
    widget->setStyle(m_menuStyle.get());
    QFont font = widget->font();
    // Only the family changes; the widget's font size stays.
    font.setFamily(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    widget->setFont(font);
    m_hooked.append(widget);
}

void TasXPThemeSupportTool::hookMenu(QMenu* menu) {
    hookWidget(menu);
    for (QAction* a : menu->actions()) {
        // Recurses, so every menu below this one is hooked too.
        if (a->menu()) hookMenu(a->menu());
    }
}

void TasXPThemeSupportTool::HookMenuBarItem(QMenuBar* bar, QAction* item) {
    // A null bar or item does nothing.
    if (!bar || !item) return;
    hookWidget(bar);
    if (item->menu()) hookMenu(item->menu());
}
