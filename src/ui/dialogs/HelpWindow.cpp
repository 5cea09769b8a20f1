/*
 * Builds the help window: a toolbar, a tabbed side panel with contents, index and search taken
 * from a QHelpEngine, and a THelpBrowser that shows pages. The contents, the index, search
 * results, the home action and ShowTopic all open pages through showLink, which sets the browser's
 * source and marks the matching contents entry. The engine opens the collection read-only;
 * UserCollection copies the shipped help files into a work folder and returns the collection path
 * to open. Search indexing is scheduled at construction when the collection is ready and cancelled
 * in the destructor under the same test.
 */
#include "ui/dialogs/HelpWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/SafeFile.h"
#include "ui/dialogs/HelpBrowser.h"

namespace {

// Prefix that TopicUrl joins to each page name, so it must end with a slash.
const char* const kGuideRoot = "qthelp://ardenvale.varsolo/guide/";
// Copied by UserCollection in this order; both must be readable for a collection path to be
// returned.
const char* const kHelpFiles[] = {"help.qch", "help.qhc"};

struct Topic {
    int context;
    const char* page;
};
// Context-to-page table; its first entry is the page for any context not listed.
const Topic kTopics[] = {
    {THelpWindow::StartContext, "index.html"},
};

// ok tells a missing or unreadable file apart from an empty one, since both return an empty array.
QByteArray readWhole(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

}  // namespace

THelpWindow::THelpWindow(const QString& collectionFile, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Varsolo Help"));
    // The help runs beside the program: closing the main window still ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The engine is a child of the window, so it is destroyed after the destructor body has
    // cancelled its threads.
    m_engine = new QHelpEngine(collectionFile, this);
    m_engine->setReadOnly(true);
    // Ready when the start page can be shown: a damaged file may still open.
    m_ready = m_engine->setupData() && !m_engine->fileData(TopicUrl(StartContext)).isEmpty();

    // The browser has no parent yet; the splitter becomes its parent when it is added.
    m_browser = new THelpBrowser(*m_engine);

    auto* tools = new QToolBar;
    tools->setIconSize(QSize(16, 16));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back =
        tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
    QAction* forward =
        tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"));
    QAction* home = tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                     QStringLiteral("Getting Started"));
    // Disabled until the browser reports history to go back or forward through.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(home, &QAction::triggered, this, [this] { ShowTopic(StartContext); });

    m_tabs = new QTabWidget;
    // Runs after m_browser and m_tabs exist, since the side panel adds tabs to one and its
    // handlers read the other.
    buildSidePanel();

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    // The side panel keeps its width; the browser takes any extra space.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({270, 690});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(split, 1);
    resize(960, 680);

    // Scheduled only when ready, matching the destructor, which cancels only when ready.
    if (m_ready) m_engine->searchEngine()->scheduleIndexDocumentation();
}

THelpWindow::~THelpWindow() {
    // The indexer and the search run on Qt Help's own threads; stop them before the engine goes.
    if (m_ready) {
        m_engine->searchEngine()->cancelIndexing();
        m_engine->searchEngine()->cancelSearching();
    }
}

void THelpWindow::buildSidePanel() {
    QHelpContentWidget* contents = m_engine->contentWidget();
    connect(contents, &QHelpContentWidget::linkActivated, this, &THelpWindow::showLink);
    // The contents arrive from Qt Help's own thread: open the guide's top level and mark the
    // page shown.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
        contents->expandToDepth(0);
        // Marks the page that was shown before the contents arrived.
        const QModelIndex item = contents->indexOf(m_browser->source());
        if (item.isValid()) contents->setCurrentIndex(item);
    });
    m_tabs->addTab(contents, QStringLiteral("Contents"));

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    auto* lookFor = new QLineEdit;
    lookFor->setPlaceholderText(QStringLiteral("Type a word to look for"));
    QHelpIndexWidget* index = m_engine->indexWidget();
    // The index narrows as the user types; Enter opens the current entry.
    connect(lookFor, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(lookFor, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { showLink(link.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links, const QString&) {
                // A keyword with several documents opens the first one.
                if (!links.isEmpty()) showLink(links.front().url);
            });
    indexLayout->addWidget(new QLabel(QStringLiteral("Look for:")));
    indexLayout->addWidget(lookFor);
    indexLayout->addWidget(index, 1);
    m_tabs->addTab(indexPage, QStringLiteral("Index"));

    auto* searchPage = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    QHelpSearchEngine* engine = m_engine->searchEngine();
    QHelpSearchQueryWidget* query = engine->queryWidget();
    QHelpSearchResultWidget* results = engine->resultWidget();
    connect(query, &QHelpSearchQueryWidget::search, engine,
            [engine, query] { engine->search(query->searchInput()); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &THelpWindow::showLink);
    searchLayout->addWidget(query);
    searchLayout->addWidget(results, 1);
    m_tabs->addTab(searchPage, QStringLiteral("Search"));
}

QHelpSearchEngine* THelpWindow::searchEngine() const { return m_engine->searchEngine(); }

QUrl THelpWindow::TopicUrl(int context) {
    const char* page = kTopics[0].page;
    // A later entry with the same context overrides an earlier one; example: StartContext gives
    // the prefix joined with "index.html".
    for (const Topic& t : kTopics) {
        if (t.context == context) page = t.page;
    }
    return QUrl(QLatin1String(kGuideRoot) + QLatin1String(page));
}

void THelpWindow::ShowTopic(int context) { showLink(TopicUrl(context)); }

void THelpWindow::showLink(const QUrl& url) {
    m_browser->setSource(url);
    QHelpContentWidget* contents = m_engine->contentWidget();
    const QModelIndex item = contents->indexOf(url);
    // A page missing from the contents, or contents not built yet, leaves the current mark as it
    // is.
    if (item.isValid()) contents->setCurrentIndex(item);
}

void THelpWindow::search(const QString& query) {
    // Index 2 is the Search tab, the third added in buildSidePanel.
    m_tabs->setCurrentIndex(2);
    // Filled in so the query box shows what is being searched.
    m_engine->searchEngine()->queryWidget()->setSearchInput(query);
    m_engine->searchEngine()->search(query);
}

QString THelpWindow::UserCollection(const QString& helpFolder, const QString& workFolder) {
    // An empty path is returned when the work folder is empty or cannot be made, when a shipped
    // file cannot be read or when a copy cannot be written.
    if (workFolder.isEmpty() || !QDir().mkpath(workFolder)) return {};
    for (const char* name : kHelpFiles) {
        const QString file = QLatin1Char('/') + QLatin1String(name);
        bool ok = false;
        const QByteArray shipped = readWhole(helpFolder + file, &ok);
        if (!ok) return {};
        const QByteArray copy = readWhole(workFolder + file, &ok);
        // A copy that already matches the shipped bytes is not written again.
        if (ok && copy == shipped) continue;
        if (!TSafeFile::writeAll(workFolder + file, shipped)) return {};
    }
    return workFolder + QStringLiteral("/help.qhc");
}
