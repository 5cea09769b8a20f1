/*
 * Pairs a column of tab captions with a stack of pages, one tab for each page at the same index.
 * addPage appends to both and resizes the tab column to its widest caption. A change of current
 * row in the list drives the stack, so a click on a tab and setCurrentIndex both show the page
 * with that index. pageIndexOf maps any widget back to the page that contains it.
 */
#include "ui/window/SettingsPager.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <algorithm>

#include "settings/ControlNames.h"

TSettingsPager::TSettingsPager(QWidget* parent)
    : QWidget(parent), m_tabs(new QListWidget(this)), m_pages(new QStackedWidget(this)) {
    m_tabs->setObjectName(Ctl::PagerTabs);
    m_pages->setObjectName(Ctl::PagerPages);
    m_tabs->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabs->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tabs->setSpacing(2);
    m_tabs->setStyleSheet(QStringLiteral(
        "QListWidget { background: palette(window); border: none; outline: 0; }"
        "QListWidget::item { padding: 6px 8px; border: 1px solid palette(mid);"
        " border-radius: 3px; background: palette(button); }"
        "QListWidget::item:selected { background: palette(base); color: palette(text);"
        " border-right: none; font-weight: bold; }"
        // The list draws no focus frame of its own: the current tab shows the focus instead.
        "QListWidget::item:focus { border: 2px solid palette(highlight); }"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages, 1);

    // The tab row is the only thing that moves the stack, and setCurrentIndex works through
    // setCurrentRow, so the highlighted tab and the shown page stay in step.
    connect(m_tabs, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

int TSettingsPager::addPage(const QString& caption, QWidget* page) {
    m_tabs->addItem(caption);
    const int index = m_pages->addWidget(page);
    // The width is measured again over every caption on each call, so the column only widens as
    // longer captions arrive; for example, a widest caption 110 pixels across gives a fixed width
    // of 150.
    const QFontMetrics fm(m_tabs->font());
    int width = 0;
    for (int i = 0; i < m_tabs->count(); ++i) {
        width = std::max(width, fm.horizontalAdvance(m_tabs->item(i)->text()));
    }
    m_tabs->setFixedWidth(width + 40);
    // Only the first page added becomes current; later pages leave the selection where it is.
    if (m_tabs->currentRow() < 0) m_tabs->setCurrentRow(0);
    return index;
}

int TSettingsPager::count() const { return m_pages->count(); }

int TSettingsPager::currentIndex() const { return m_pages->currentIndex(); }

void TSettingsPager::setCurrentIndex(int index) {
    // An out-of-range index is ignored and the current tab stays as it was.
    if (index < 0 || index >= count()) return;
    m_tabs->setCurrentRow(index);
}

QWidget* TSettingsPager::page(int index) const { return m_pages->widget(index); }

QString TSettingsPager::caption(int index) const {
    const QListWidgetItem* item = m_tabs->item(index);
    return item != nullptr ? item->text() : QString();
}

int TSettingsPager::pageIndexOf(const QWidget* widget) const {
    for (int i = 0; i < m_pages->count(); ++i) {
        const QWidget* p = m_pages->widget(i);
        // Matches the page itself or any of its descendants; a null widget matches no page and
        // yields -1.
        if (widget == p || (widget != nullptr && p->isAncestorOf(widget))) return i;
    }
    return -1;
}
