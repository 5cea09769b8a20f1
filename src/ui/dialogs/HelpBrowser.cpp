#include "ui/dialogs/HelpBrowser.h"

#include <QDesktopServices>
#include <QHelpEngineCore>

THelpBrowser::THelpBrowser(QHelpEngineCore& engine, QWidget* parent)
    : QTextBrowser(parent), m_engine(engine) {
    setOpenLinks(true);
    // External links stay off, so every clicked link passes through doSetSource and its scheme
    // test.
    setOpenExternalLinks(false);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("qthelp")) return m_engine.fileData(name);
    return QTextBrowser::loadResource(type, name);
}

void THelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    const QString scheme = name.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        QDesktopServices::openUrl(name);
        return;
    }
    QTextBrowser::doSetSource(name, type);
}
