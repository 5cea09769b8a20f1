#pragma once
// The window's keyboard: shortcuts on the menu commands, a mnemonic on every menu item, and
// Ctrl+C for Copy Chart only while a chart page is in front. Install once the menus are built;
// it changes the given actions and menus in place and owns nothing. Items missing from the
// window are skipped.
#include <QKeySequence>
#include <QLatin1String>
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QTabWidget;

class TKeyboardShortcuts : public QObject {
    Q_OBJECT
  public:
    struct Binding {
        QLatin1String item;  // menu item's object name
        QList<QKeySequence> keys;
    };
    // The fixed bindings, Copy Chart's Ctrl+C among them.
    static const QList<Binding>& bindings();

    // menuItem finds an action by object name; pages holds the chart pages. The object lives
    // as a child of bar.
    template <typename Finder>
    static TKeyboardShortcuts* Install(QMenuBar* bar, QTabWidget* pages, Finder menuItem) {
        auto* keys = new TKeyboardShortcuts(bar, pages);
        for (const Binding& b : bindings()) keys->bind(menuItem(b.item), b);
        keys->finish(bar);
        return keys;
    }

    // Gives every item of menu (and of its submenus) that has none a mnemonic no other item
    // of the same menu uses, preferring the initial of a word; captions keep their words.
    static void AddMnemonics(QMenu* menu);

  private:
    TKeyboardShortcuts(QMenuBar* bar, QTabWidget* pages);
    void bind(QAction* action, const Binding& binding);
    void finish(QMenuBar* bar);
    void updateCopyShortcut();

    QTabWidget* m_pages;
    QAction* m_copy = nullptr;
    QList<QKeySequence> m_copyKeys;
};
