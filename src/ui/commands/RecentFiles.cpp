/*
 * Keeps the recent-files list and its submenu in step: every change to the list goes through
 * setFiles, which filters it and then rebuilds the submenu, and each menu item hands its own path
 * to choose. read and write turn the list into numbered keys of a key-value text and back, one key
 * per slot up to Maximum.
 */
#include "ui/commands/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "settings/ControlNames.h"
#include "settings/KeyValueText.h"

namespace {
// Keys count from 1, so index 0 gives Recent_File1 and index 7 gives Recent_File8.
QString key(int i) { return QStringLiteral("Recent_File%1").arg(i + 1); }
}  // namespace

TRecentFiles::TRecentFiles(QMenu* menu, QAction* before, QObject* parent)
    : QObject(parent), m_menu(new QMenu(QStringLiteral("Recent Files"), menu)) {
    m_menu->setObjectName(Ctl::RecentFiles1);
    m_menu->menuAction()->setObjectName(Ctl::RecentFiles1);
    menu->insertMenu(before, m_menu);
    // Building the menu here disables the still-empty submenu from the start.
    rebuildMenu();
}

void TRecentFiles::setFiles(const QStringList& files) {
    m_files.clear();
    for (const QString& f : files) {
        // The first occurrence of a path wins, and later copies and empty entries are dropped;
        // filling stops at Maximum, so nine distinct paths keep only the first eight.
        if (!f.isEmpty() && !m_files.contains(f) && m_files.size() < Maximum) m_files.append(f);
    }
    rebuildMenu();
}

void TRecentFiles::add(const QString& path) {
    if (path.isEmpty()) return;
    QStringList files = m_files;
    // Removing before prepending moves a path already in the list to the front rather than listing
    // it twice; setFiles then drops whatever falls past Maximum.
    files.removeAll(path);
    files.prepend(path);
    setFiles(files);
}

void TRecentFiles::choose(const QString& path) {
    if (QFileInfo(path).isFile()) {
        Q_EMIT openRequested(path);
        return;
    }
    QStringList files = m_files;
    files.removeAll(path);
    setFiles(files);
    Q_EMIT statusNote(QStringLiteral("Setting file not found, removed from Recent Files: ") +
                      QDir::toNativeSeparators(path));
}

void TRecentFiles::rebuildMenu() {
    m_menu->clear();
    for (int i = 0; i < m_files.size(); ++i) {
        const QString path = m_files[i];
        QString shown = QDir::toNativeSeparators(path);
        // A doubled ampersand shows as a literal one instead of marking the next letter as the
        // mnemonic.
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* a = m_menu->addAction(QStringLiteral("&%1 ").arg(i + 1) + shown);
        // The path is captured by value, so each action opens the path it was built for.
        connect(a, &QAction::triggered, this, [this, path] { choose(path); });
    }
    m_menu->menuAction()->setEnabled(!m_files.isEmpty());
}

QStringList TRecentFiles::read(const TKeyValueText& ini) {
    QStringList files;
    // A missing key is skipped rather than ending the read: with only Recent_File1 and
    // Recent_File3 set, two paths come back.
    for (int i = 0; i < Maximum; ++i) {
        const QString path = ini.value(key(i));
        if (!path.isEmpty()) files.append(path);
    }
    return files;
}

void TRecentFiles::write(const QStringList& files, TKeyValueText& ini) {
    // Only as many keys as there are entries are appended, and never more than Maximum.
    for (int i = 0; i < files.size() && i < Maximum; ++i) ini.append(key(i), files[i]);
}
