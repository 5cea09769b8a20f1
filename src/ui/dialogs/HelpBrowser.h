#pragma once
// The page view of the help window: shows the pages, style sheets and pictures of a Qt help
// collection (qthelp:// addresses) and hands web and mail links to the desktop's default
// programs. Does not own the help engine, which must outlive it. A page the collection lacks
// shows as an empty page.
#include <QTextBrowser>

class QHelpEngineCore;

class THelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    explicit THelpBrowser(QHelpEngineCore& engine, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

  protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

  private:
    QHelpEngineCore& m_engine;
};
