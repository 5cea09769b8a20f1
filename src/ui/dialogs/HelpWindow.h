#pragma once
// The program's help window: the user guide from a Qt help collection, with its contents, its
// keyword index and a full-text search beside the page view, and Back, Forward and Home. It
// owns its help engine. A collection that cannot be opened leaves the window unusable, which
// isReady() tells; the caller then does not show it. The full-text index is built in the
// background by Qt Help the first time, beside the collection file.
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QHelpSearchEngine;
class QTabWidget;
class THelpBrowser;

class THelpWindow : public QWidget {
    Q_OBJECT
  public:
    // Opens collectionFile read-only. The search index goes beside it; where that folder cannot
    // be written the search finds nothing (see UserCollection).
    explicit THelpWindow(const QString& collectionFile, QWidget* parent = nullptr);
    ~THelpWindow() override;

    bool isReady() const { return m_ready; }

    // The guide's topics by help context; 5000 is the start page.
    static constexpr int StartContext = 5000;
    static QUrl TopicUrl(int context);  // the start page for a context the guide does not know
    void ShowTopic(int context);

    // Runs a full-text search as the Search tab does and brings the tab to the front.
    void search(const QString& query);

    // Makes workFolder hold copies of helpFolder's help.qhc and help.qch, written only when
    // they differ from the program's, so that the search index (kept beside the collection) can
    // be written even where the program's folder cannot. Returns the copy's collection file,
    // or an empty string when the copy cannot be made.
    static QString UserCollection(const QString& helpFolder, const QString& workFolder);

    QHelpEngine* helpEngine() const { return m_engine; }
    QHelpSearchEngine* searchEngine() const;
    THelpBrowser* browser() const { return m_browser; }
    QTabWidget* sideTabs() const { return m_tabs; }

  private:
    void buildSidePanel();
    void showLink(const QUrl& url);

    QHelpEngine* m_engine = nullptr;
    THelpBrowser* m_browser = nullptr;
    QTabWidget* m_tabs = nullptr;
    bool m_ready = false;
};
