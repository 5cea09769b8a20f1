// The Help menu: the help window at its start topic and its full-text search, missing and
// damaged help files, the About box's place and content, and the maker's home page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHelpSearchEngine>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <vector>

#include "WindowTestFixture.h"
#include "settings/ControlNames.h"
#include "ui/commands/HelpCommands.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/dialogs/HelpBrowser.h"
#include "ui/dialogs/HelpWindow.h"
#include "ui/dialogs/MonteCarloAboutForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"

// QDesktopServices::setUrlHandler calls the slot by its name, "open", so it must be a slot; each
// URL that would open in a browser is recorded here instead.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

// Folder with help.qhc and help.qch built beside the tests; the build defines VARSOLO_BINARY_DIR.
const QString kBuiltHelp = QStringLiteral(VARSOLO_BINARY_DIR "/Help");

class HelpAndAboutTest : public TWindowTest {
  protected:
    void SetUp() override {
        TWindowTest::SetUp();
        ASSERT_TRUE(m_work.isValid());
    }
    // The About responder is cleared so that a later ShowAbout cannot call a lambda that captured
    // locals of a finished test.
    void TearDown() override {
        TWindowTest::TearDown();
        TMonteCarloAboutForm::setTestResponder({});
    }

    // A folder holding the named help files with the given content.
    QString helpFolder(const char* name, std::initializer_list<const char*> files,
                       const QByteArray& content) {
        // Every listed file gets the same content; an empty list just makes the folder.
        const QString folder = m_docs.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        for (const char* f : files) {
            QFile out(folder + QLatin1Char('/') + QLatin1String(f));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        return folder;
    }

    // Per-test work folder, passed to ShowHelp and UserCollection as the place for the user's copy
    // of the help.
    QTemporaryDir m_work;
};

TEST_F(HelpAndAboutTest, ContentOpensTheHelpWindowAtTheStartTopic) {
    QWidget owner;
    THelpCommands help(&owner);
    help.ShowHelp(kBuiltHelp, m_work.path());
    // A successful open shows no message box.
    ASSERT_TRUE(m_messages.empty());
    THelpWindow* window = help.helpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(THelpWindow::TopicUrl(THelpWindow::StartContext),
              QUrl(QStringLiteral("qthelp://ardenvale.varsolo/guide/index.html")));
    EXPECT_EQ(window->browser()->source(), THelpWindow::TopicUrl(5000));
    EXPECT_EQ(window->browser()->documentTitle(), QStringLiteral("Getting Started"));
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("Your first run")));
    // The guide's style sheet comes from the collection too: headings in its blue.
    QTextCursor heading(window->browser()->document());
    heading.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0x2f, 0x6e, 0xa5));
    // Contents, Index and Search, in that order.
    ASSERT_EQ(window->sideTabs()->count(), 3);
    EXPECT_EQ(window->sideTabs()->tabText(0), QStringLiteral("Contents"));
    EXPECT_EQ(window->sideTabs()->tabText(1), QStringLiteral("Index"));
    EXPECT_EQ(window->sideTabs()->tabText(2), QStringLiteral("Search"));

    // Pages link to each other inside the collection.
    window->browser()->setSource(
        QUrl(QStringLiteral("qthelp://ardenvale.varsolo/guide/sizing.html")));
    EXPECT_EQ(window->browser()->documentTitle(), QStringLiteral("Position Sizing"));

    // Asking again reuses the window and goes back to the start topic.
    help.ShowHelp(kBuiltHelp, m_work.path());
    // A second ShowHelp returns the same window instead of building another.
    EXPECT_EQ(help.helpWindow(), window);
    EXPECT_EQ(window->browser()->source(), THelpWindow::TopicUrl(THelpWindow::StartContext));

    // A topic the guide does not know also opens the start page.
    EXPECT_EQ(THelpWindow::TopicUrl(1234), THelpWindow::TopicUrl(THelpWindow::StartContext));
}

TEST_F(HelpAndAboutTest, SearchFindsPercentRisk) {
    QWidget owner;
    THelpCommands help(&owner);
    help.ShowHelp(kBuiltHelp, m_work.path());
    ASSERT_NE(help.helpWindow(), nullptr);
    QHelpSearchEngine* engine = help.helpWindow()->searchEngine();
    // Searching needs the index, so the test first waits up to a minute for indexing to finish.
    QSignalSpy indexed(engine, &QHelpSearchEngine::indexingFinished);
    ASSERT_TRUE(indexed.wait(60000));

    QSignalSpy searched(engine, &QHelpSearchEngine::searchingFinished);
    // The quotes make this a phrase search for the two words together.
    help.helpWindow()->search(QStringLiteral("\"Percent Risk\""));
    ASSERT_TRUE(searched.wait(60000));
    // A search brings the Search tab, index 2, to the front.
    EXPECT_EQ(help.helpWindow()->sideTabs()->currentIndex(), 2);
    const QList<QHelpSearchResult> results = engine->searchResults(0, engine->searchResultCount());
    QStringList pages;
    for (const QHelpSearchResult& r : results) pages.append(r.url().fileName());
    EXPECT_TRUE(pages.contains(QStringLiteral("sizing.html"))) << pages.join(' ').toStdString();
    EXPECT_FALSE(pages.contains(QStringLiteral("estimator.html")));
}

TEST_F(HelpAndAboutTest, MissingOrDamagedHelpFilesAreReported) {
    const struct {
        const char* name;
        QString folder;
        const char* message;
    } cases[] = {
        {"no folder", m_docs.path() + QStringLiteral("/nowhere"), "Help file not found"},
        {"collection only", helpFolder("a", {"help.qhc"}, "x"), "Help file not found"},
        {"guide only", helpFolder("b", {"help.qch"}, "x"), "Help file not found"},
        {"damaged", helpFolder("c", {"help.qhc", "help.qch"}, "not a help file"),
         "Help file cannot be opened"},
    };
    QWidget owner;
    THelpCommands help(&owner);
    for (const auto& c : cases) {
        // Cleared per case, so each case must produce exactly one message of its own.
        m_messages.clear();
        help.ShowHelp(c.folder, m_work.path());
        ASSERT_EQ(m_messages.size(), 1u) << c.name;
        EXPECT_EQ(m_messages[0].text, QLatin1String(c.message)) << c.name;
        EXPECT_EQ(m_messages[0].kind, MessageKind::Error) << c.name;
        EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort) << c.name;
        // A failed open leaves no help window behind.
        EXPECT_EQ(help.helpWindow(), nullptr) << c.name;
    }

    // The window's own command looks beside the program, where the tests keep no help; F1
    // stands for it.
    TMonteCarloForm form;
    m_messages.clear();
    QAction* content = form.menuItem(Ctl::Content1);
    ASSERT_NE(content, nullptr);
    // The Content item carries the platform's help-contents key, F1.
    EXPECT_TRUE(
        QKeySequence::keyBindings(QKeySequence::HelpContents).contains(content->shortcut()));
    content->trigger();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Help file not found"));
}

TEST_F(HelpAndAboutTest, TheUserCopyIsWrittenOnlyWhenItDiffers) {
    const QString copy = m_work.path() + QStringLiteral("/Help");
    // UserCollection copies both help files into the work folder and returns the path of the
    // copied collection.
    const QString collection = THelpWindow::UserCollection(kBuiltHelp, copy);
    ASSERT_EQ(collection, copy + QStringLiteral("/help.qhc"));
    for (const char* name : {"/help.qhc", "/help.qch"}) {
        QFile shipped(kBuiltHelp + QLatin1String(name));
        QFile copied(copy + QLatin1String(name));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
        EXPECT_EQ(copied.readAll(), shipped.readAll()) << name;
    }

    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    // An ASSERT failing inside this lambda returns only from the lambda.
    auto age = [&](const char* name) {
        QFile f(copy + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    // Only the guide's time changes; its bytes still match the shipped file.
    age("/help.qch");
    {
        QFile damaged(copy + QStringLiteral("/help.qhc"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("stale");
    }
    // Both copies now carry the same old time, but only the collection holds different bytes
    // ("stale", 5 bytes).
    age("/help.qhc");
    // Only the altered collection is rewritten, so the decision rests on more than the timestamp:
    // the guide keeps its old time, and the collection gets a new time and its full size back.
    EXPECT_EQ(THelpWindow::UserCollection(kBuiltHelp, copy), collection);
    EXPECT_EQ(QFileInfo(copy + QStringLiteral("/help.qch")).lastModified(), old);
    EXPECT_NE(QFileInfo(copy + QStringLiteral("/help.qhc")).lastModified(), old);
    EXPECT_GT(QFileInfo(copy + QStringLiteral("/help.qhc")).size(), 5);

    // A work folder that cannot be made: no copy, and the help still opens from the program's
    // own files.
    const QString blocker = helpFolder("blocker", {}, {}) + QStringLiteral("/file");
    QFile(blocker).open(QIODevice::WriteOnly);
    // When the copy cannot be made, UserCollection returns an empty path.
    EXPECT_TRUE(
        THelpWindow::UserCollection(kBuiltHelp, blocker + QStringLiteral("/Help")).isEmpty());
    QWidget owner;
    THelpCommands help(&owner);
    // Without a user copy the help still opens from kBuiltHelp, with no message shown.
    help.ShowHelp(kBuiltHelp, blocker + QStringLiteral("/Help"));
    EXPECT_TRUE(m_messages.empty());
    ASSERT_NE(help.helpWindow(), nullptr);
    EXPECT_EQ(help.helpWindow()->browser()->documentTitle(), QStringLiteral("Getting Started"));
}

TEST_F(HelpAndAboutTest, AboutBoxIsCentredOverTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 100, 1000, 600);
    TMonteCarloAboutForm box;
    QRect seen;
    bool visible = false;
    // The responder runs while the box is shown, recording its place and visibility, so no modal
    // loop blocks the test.
    TMonteCarloAboutForm::setTestResponder([&](TMonteCarloAboutForm& b) {
        seen = b.frameGeometry();
        visible = b.isVisible();
    });
    box.ShowAbout(&main);
    EXPECT_TRUE(visible);
    // ShowAbout returns with the box hidden again.
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(seen.center(), main.frameGeometry().center());

    // Halves round toward zero, also when the box is larger than the window.
    const struct {
        QRect main;
        QPoint expected;
    } cases[] = {
        {{100, 100, 1000, 600}, {400, 272}},
        {{0, 0, 401, 256}, {0, 0}},
        {{100, 100, 300, 200}, {50, 73}},
        {{-50, -20, 100, 10}, {-200, -142}},
    };
    // The result is the top-left corner: main.x + (main.width - 400) / 2, with halves rounded
    // toward zero. For 100,100 300x200 that is x = 100 + (-100)/2 = 50 and y = 100 + (-55)/2 = 100
    // - 27 = 73.
    for (const auto& c : cases) {
        EXPECT_EQ(TMonteCarloAboutForm::CentredOver(c.main, QSize(400, 255)), c.expected)
            << c.main.x() << ',' << c.main.y() << ' ' << c.main.width() << 'x' << c.main.height();
    }
}

TEST_F(HelpAndAboutTest, AboutBoxShowsProductVersionAndReleaseAndClosesWithOK) {
    // Each call returns the same box.
    TMonteCarloAboutForm& box = MonteCarloAboutForm();
    EXPECT_EQ(&box, &MonteCarloAboutForm());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Varsolo"));
    EXPECT_EQ(box.size(), QSize(400, 255));
    // The box has no close button or system menu, so OK is its way out.
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowSystemMenuHint);
    const struct {
        QLatin1String label;
        const char* text;
    } texts[] = {
        {Ctl::ProductNameLabel, "Varsolo"},
        {Ctl::Label_VERSION_TEXT, "Version 2.3"},
        {Ctl::Label_Additional_Version_Text, "Official Release"},
        {Ctl::Label3, "Product of"},
    };
    for (const auto& t : texts) {
        QLabel* label = box.label(t.label);
        ASSERT_NE(label, nullptr) << t.label.data();
        EXPECT_EQ(label->text(), QLatin1String(t.text)) << t.label.data();
    }
    EXPECT_TRUE(box.label(Ctl::ProductNameLabel)->font().bold());
    EXPECT_FALSE(box.label(Ctl::ProgramIconImage)->pixmap().isNull());
    EXPECT_EQ(box.okButton()->text(), QStringLiteral("OK"));

    int result = -1;
    // Clicking OK inside the responder closes the box, and result() reads as Accepted.
    TMonteCarloAboutForm::setTestResponder([&](TMonteCarloAboutForm& b) {
        b.okButton()->click();
        result = b.result();
    });
    box.ShowAbout(nullptr);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(HelpAndAboutTest, HomePageFromTheMenuAndFromTheAboutLinkIsTheSame) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // Locals are destroyed in reverse order, so this destructor runs before the catcher goes and
    // no handler is left pointing at a dead object.
    struct Unset {
        ~Unset() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    } unsetBeforeTheCatcherGoes;
    TMonteCarloForm form;

    form.menuItem(Ctl::ArdenvaleHomePage1)->trigger();
    ASSERT_EQ(catcher.urls.size(), 1);
    // The menu command opens exactly HomePageAddress.
    EXPECT_EQ(catcher.urls[0], QUrl(QLatin1String(TMonteCarloAboutForm::HomePageAddress)));

    QString linkText;
    TMonteCarloAboutForm::setTestResponder([&](TMonteCarloAboutForm& b) {
        QLabel* link = b.label(Ctl::WebLinkText);
        ASSERT_NE(link, nullptr);
        linkText = link->text();
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        // The About link is clicked while the box is shown; it must route through the same https
        // handler.
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    });
    form.menuItem(Ctl::About1)->trigger();
    // The link's visible text is the anchor "Ardenvale".
    EXPECT_TRUE(linkText.contains(QStringLiteral(">Ardenvale<")));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[1], catcher.urls[0]);
    // Neither path to the home page raises a message box.
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace

#include "HelpAndAboutTest.moc"
