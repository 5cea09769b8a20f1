/*
 * Binds fixed key sequences to menu actions by object name and gives every menu item that lacks
 * one a mnemonic. Install() creates the object, calls bind() for each binding, then finish().
 * bind() holds back Copy Chart's keys. finish() adds mnemonics menu by menu and, when both the
 * copy action and the tab widget exist, ties those keys to the current tab, so they are set only
 * while FindChartOnPage finds a chart there. Within each menu, letters already marked are reserved
 * first; each unmarked caption then gets its preferred letter, a free word initial or the first
 * free letter.
 */
#include "ui/window/KeyboardShortcuts.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>

#include "settings/ControlNames.h"
#include "ui/commands/ChartOutputCommands.h"

namespace {
// Letters chosen by convention where the first free initial would be a poor choice.
const QHash<QString, QChar>& preferredMnemonics() {
    // Keyed by object name. AddMnemonics looks names up with value(), which gives a null QChar for
    // an unlisted name, so such items fall through to the word-initial rule.
    static const QHash<QString, QChar> letters = {
        {Ctl::SaveAs1, QLatin1Char('A')},
        {Ctl::PrinterSetup1, QLatin1Char('u')},
        {Ctl::SaveChartAs1, QLatin1Char('h')},
        {Ctl::Exi1, QLatin1Char('x')},
        {Ctl::ImportCorvantisChartSystemPositionsData1, QLatin1Char('C')},
        {Ctl::ArdenvaleHomePage1, QLatin1Char('H')},
    };
    return letters;
}

// The mnemonic letter of a caption ("&&" is a literal ampersand), or a null QChar.
QChar mnemonicOf(const QString& caption) {
    // The loop stops one short of the end, so a trailing lone '&' marks nothing. In "Save &&
    // &Load", the doubled pair at 5 and 6 is skipped and the '&' at 8 returns 'l'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        // Lower-cased so that 'S' and 's' count as the same key.
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

// Where the mnemonic goes in caption: the preferred letter, the first free initial of a word,
// then the first free letter; -1 when every letter is taken.
qsizetype mnemonicPosition(const QString& caption, QChar preferred, const QSet<QChar>& used) {
    auto free = [&](qsizetype i) {
        // A character is free only if it is a letter or digit whose lower case no other item of
        // the menu has taken; spaces and punctuation never qualify.
        return caption[i].isLetterOrNumber() && !used.contains(caption[i].toLower());
    };
    if (!preferred.isNull()) {
        // indexOf is case-sensitive and finds only the first occurrence. The preferred 'u' of
        // "Printer Setup ..." lands at 11, giving "Printer Set&up ...". If that occurrence is
        // taken, the search moves on to word initials rather than later copies of the letter.
        const qsizetype i = caption.indexOf(preferred);
        if (i >= 0 && free(i)) return i;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A word initial is the first character or one that follows whitespace. With 'c' already
        // used, "Clear All" skips 'C' and marks the 'A' at 6, giving "Clear &All".
        const bool initial = i == 0 || caption[i - 1].isSpace();
        if (initial && free(i)) return i;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (free(i)) return i;
    }
    // The caller leaves the caption unmarked when -1 comes back.
    return -1;
}
}  // namespace

const QList<TKeyboardShortcuts::Binding>& TKeyboardShortcuts::bindings() {
    static const QList<Binding> list = {
        {Ctl::Start1, {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}},
        {Ctl::Open1, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {Ctl::Save1, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {Ctl::SaveAs1, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {Ctl::Print1, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {Ctl::CopyChartToClipboard1, {QKeySequence(Qt::CTRL | Qt::Key_C)}},
        {Ctl::Content1, {QKeySequence(Qt::Key_F1)}},
        {Ctl::Exi1, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
    };
    return list;
}

TKeyboardShortcuts::TKeyboardShortcuts(QMenuBar* bar, QTabWidget* pages)
    : QObject(bar), m_pages(pages) {}

void TKeyboardShortcuts::bind(QAction* action, const Binding& binding) {
    if (action == nullptr) return;
    // Copy Chart's keys are stored rather than set; the action gets them only through
    // updateCopyShortcut.
    if (binding.item == Ctl::CopyChartToClipboard1) {
        // Ctrl+C copies text everywhere else; it is the chart's only while a chart is in front.
        m_copy = action;
        m_copyKeys = binding.keys;
        return;
    }
    action->setShortcuts(binding.keys);
}

void TKeyboardShortcuts::finish(QMenuBar* bar) {
    // Only the bar's top-level menus are walked here; AddMnemonics recurses into submenus itself.
    for (QAction* a : bar->actions()) {
        if (QMenu* menu = a->menu()) AddMnemonics(menu);
    }
    // Without a tab widget, Copy Chart never receives its keys, because bind() did not set them.
    if (m_copy != nullptr && m_pages != nullptr) {
        connect(m_pages, &QTabWidget::currentChanged, this,
                &TKeyboardShortcuts::updateCopyShortcut);
        // Called once now for the page already in front, since currentChanged fires only on later
        // changes.
        updateCopyShortcut();
    }
}

void TKeyboardShortcuts::updateCopyShortcut() {
    const bool chartInFront =
        TChartOutputCommands::FindChartOnPage(m_pages->currentWidget()) != nullptr;
    // An empty list removes the shortcut, so on pages without a chart Ctrl+C reaches the focused
    // widget.
    m_copy->setShortcuts(chartInFront ? m_copyKeys : QList<QKeySequence>());
}

void TKeyboardShortcuts::AddMnemonics(QMenu* menu) {
    QSet<QChar> used;
    const QList<QAction*> items = menu->actions();
    // The first pass reserves letters that captions already mark, so an unmarked item higher in
    // the menu cannot take a letter held by one further down.
    for (const QAction* a : items) {
        const QChar m = mnemonicOf(a->text());
        if (!m.isNull()) used.insert(m);
    }
    for (QAction* a : items) {
        if (a->isSeparator()) continue;
        // A submenu gets its own set of used letters, since each call starts with an empty set.
        // Its entry in this menu is then marked like any other item.
        if (QMenu* sub = a->menu()) AddMnemonics(sub);
        const QString caption = a->text();
        if (!mnemonicOf(caption).isNull()) continue;
        const qsizetype at =
            mnemonicPosition(caption, preferredMnemonics().value(a->objectName()), used);
        if (at < 0) continue;
        // Recorded at once, so the next item in the same menu cannot reuse the letter.
        used.insert(caption[at].toLower());
        QString marked = caption;
        marked.insert(at, QLatin1Char('&'));
        a->setText(marked);
    }
}
