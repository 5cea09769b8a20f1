#pragma once
// File > "Recent Files": the last eight setting files opened or saved, newest first, each
// once. "Startup.ini" keeps them as the added keys Recent_File1 .. Recent_File8, which older
// readers ignore. Choosing a file that no longer exists removes it from the list and reports
// a note instead of opening it. The submenu belongs to the menu it was added to.
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class TKeyValueText;

class TRecentFiles : public QObject {
    Q_OBJECT
  public:
    static constexpr int Maximum = 8;

    // Adds the submenu "Recent Files" to menu before the item before (at the end when null).
    TRecentFiles(QMenu* menu, QAction* before, QObject* parent = nullptr);

    const QStringList& files() const { return m_files; }
    // Keeps the first Maximum distinct, non-empty paths.
    void setFiles(const QStringList& files);
    // Puts path first, removing an earlier entry of it and the oldest beyond Maximum.
    void add(const QString& path);
    QMenu* menu() const { return m_menu; }

    // What the user chose: opens path when it exists, else drops it and reports the note.
    void choose(const QString& path);

    static QStringList read(const TKeyValueText& ini);
    static void write(const QStringList& files, TKeyValueText& ini);

  Q_SIGNALS:
    void openRequested(const QString& path);
    void statusNote(const QString& text);

  private:
    void rebuildMenu();

    QMenu* m_menu;
    QStringList m_files;
};
