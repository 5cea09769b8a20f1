/*
 * Builds the About box by hand as absolutely placed widgets on one framed page; FormCreate then
 * fills in the product name, version, release line and icon by finding the labels by object name.
 * ShowAbout centres the box over the main window and makes it transient for it. It then either
 * runs the box modally or, when a test responder is set, passes it to the responder and hides it.
 * The single instance is created by the first call of MonteCarloAboutForm() and deleted by a post
 * routine when the QApplication ends. The responder is a function-local static shared by every
 * instance.
 */
#include "ui/dialogs/MonteCarloAboutForm.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QWindow>

#include "common/ProgramVersion.h"
#include "lookandfeel/asWindowSizeAdjuster.h"
#include "settings/ControlNames.h"
#include "ui/support/GeneralUtilities.h"

namespace {

// The program's strings for the box.
const char* const kProductName = "Varsolo";
const char* const kVersionWord = "Version";
const char* const kReleaseLine = "Official Release";
const char* const kIconResource = "ICON_VARSOLO";
const char* const kMakerName = "Ardenvale";
const char* const kTagline = "Tools for testing trading systems";
const char* const kYearsLine = "Copyright \u00a9 2003-2025 Ardenvale. All rights reserved.";
const char* const kLegalNotice =
    "Warning: this program is protected by copyright law and\n"
    "international treaties. Unauthorized copying or distribution\n"
    "of it, or of any part of it, is prohibited.\n"
    "Simulated results are hypothetical: they do not represent\n"
    "actual trading and do not guarantee future performance.";

// The framed page's inset in the box; the controls' places are on the page, in pixels at 96 dpi.
constexpr int kPageMargin = 4;

// Constructed on first use and empty until setTestResponder stores a function; ShowAbout tests it
// for emptiness to choose its path.
TMonteCarloAboutForm::Responder& TestResponder() {
    static TMonteCarloAboutForm::Responder responder;
    return responder;
}

// Set by MonteCarloAboutForm(); DeleteInstance resets it to null, so a later call would build a
// fresh box.
TMonteCarloAboutForm* g_instance = nullptr;

// Registered with qAddPostRoutine, so it runs while the QApplication is being torn down and
// widgets can still be deleted.
void DeleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

}  // namespace

const char* const TMonteCarloAboutForm::HomePageAddress = "https://www.ardenvale.example/";
const char* const TMonteCarloAboutForm::VersionString = TProgramVersion::Text;

// A title-bar hint alone with CustomizeWindowHint leaves the title bar without close, minimise or
// maximise buttons.
TMonteCarloAboutForm::TMonteCarloAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(Ctl::MonteCarloAboutForm);
    setModal(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    verdana.setStyleHint(QFont::SansSerif);
    setFont(verdana);
    setFixedSize(ClientWidth, ClientHeight);

    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    page->setFrameShadow(QFrame::Raised);
    // The page fills the box less kPageMargin on every side: a 400x255 box gives a 392x247 page at
    // (4,4).
    page->setGeometry(kPageMargin, kPageMargin, ClientWidth - 2 * kPageMargin,
                      ClientHeight - 2 * kPageMargin);

    auto* bevel = new QFrame(page);
    bevel->setObjectName(Ctl::Bevel1);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    // The 57x57 bevel at (16,24) frames the 49x49 icon label at (20,28), leaving a 4 px inset on
    // each side.
    bevel->setGeometry(16, 24, 57, 57);

    auto* icon = new QLabel(page);
    icon->setObjectName(Ctl::ProgramIconImage);
    icon->setAlignment(Qt::AlignCenter);
    icon->setGeometry(20, 28, 49, 49);

    // Created empty; FormCreate sets the text and resizes it, because addLabel sized it to no
    // text.
    QLabel* product = addLabel(page, Ctl::ProductNameLabel, 88, 20, QString());
    QFont big = verdana;
    big.setPointSize(12);
    big.setBold(true);
    product->setFont(big);

    addLabel(page, Ctl::Label_VERSION_TEXT, 288, 16, QString());
    addLabel(page, Ctl::Label_Additional_Version_Text, 288, 32, QString());
    addLabel(page, Ctl::Label3, 88, 52, QStringLiteral("Product of"));

    // The maker's name in the link colour (blue in a light scheme), underlined, hand cursor.
    QLabel* link = addLabel(page, Ctl::WebLinkText, 152, 52, QString());
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // External links are off, so a click arrives through linkActivated at WebLinkTextClick, which
    // opens the page itself.
    link->setOpenExternalLinks(false);
    link->setCursor(Qt::PointingHandCursor);
    link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(QLatin1String(HomePageAddress), QLatin1String(kMakerName)));
    // Resized after setText so that the label fits the rich text rather than the empty text it was
    // created with.
    link->adjustSize();
    connect(link, &QLabel::linkActivated, this, &TMonteCarloAboutForm::WebLinkTextClick);

    addLabel(page, Ctl::Label2, 88, 68, QString::fromUtf8(kTagline));
    addLabel(page, Ctl::Label4, 24, 104, QString::fromUtf8(kYearsLine));
    addLabel(page, Ctl::Label1, 24, 128, QString::fromUtf8(kLegalNotice));

    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"),
                           page);
    m_ok->setObjectName(Ctl::BitBtn1);
    m_ok->setGeometry(264, 208, 113, 25);
    m_ok->setDefault(true);
    // Accepting ends the exec() loop that ShowAbout runs.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

// Places a label at a fixed top-left on the page and sizes it to its text. Labels made empty must
// be resized again once their text is set.
QLabel* TMonteCarloAboutForm::addLabel(QWidget* page, QLatin1String name, int left, int top,
                                       const QString& text) {
    auto* label = new QLabel(text, page);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

void TMonteCarloAboutForm::FormCreate() {
    TasWindowSizeAdjuster::Instance().AdjustWindowSize(this);
    const QString product = QString::fromUtf8(kProductName);
    setWindowTitle(QStringLiteral("About ") + product);
    // label() returns nullptr for an unknown name; these lookups rely on the constructor having
    // made labels with exactly these object names.
    QLabel* name = label(Ctl::ProductNameLabel);
    name->setText(product);
    name->adjustSize();
    QLabel* version = label(Ctl::Label_VERSION_TEXT);
    version->setText(QLatin1String(kVersionWord) + QLatin1Char(' ') + QLatin1String(VersionString));
    version->adjustSize();
    QLabel* release = label(Ctl::Label_Additional_Version_Text);
    release->setText(QString::fromUtf8(kReleaseLine));
    release->adjustSize();
    // The 48x48 pixmap sits centred in the 49x49 label.
    const QIcon icon = LoadIconResource(QLatin1String(kIconResource));
    label(Ctl::ProgramIconImage)->setPixmap(icon.pixmap(48, 48));
}

QLabel* TMonteCarloAboutForm::label(const QString& name) const { return findChild<QLabel*>(name); }

// Integer division truncates toward zero. For example, a main frame at x=100 with width 801 and a
// box 400 wide gives 100 + 401/2 = 300. A box larger than the main window gets a negative offset
// and starts above or left of the main frame.
QPoint TMonteCarloAboutForm::CentredOver(const QRect& mainFrame, const QSize& boxFrame) {
    return {mainFrame.x() + (mainFrame.width() - boxFrame.width()) / 2,
            mainFrame.y() + (mainFrame.height() - boxFrame.height()) / 2};
}

void TMonteCarloAboutForm::placeOver(const QWidget& mainWindow) {
    // Until the box has been shown the platform does not know its frame; the main window's
    // frame stands in for it.
    QSize frame = frameGeometry().size();
    // Before the first show, frameGeometry equals the client size, and that equality detects the
    // missing frame. The main window's borders (frame minus client) are added as an estimate: a
    // 1016x768 frame around a 1000x730 client adds 16x38.
    if (frame == size()) {
        const QRect outer = mainWindow.frameGeometry();
        const QRect inner = mainWindow.geometry();
        frame += QSize(outer.width() - inner.width(), outer.height() - inner.height());
    }
    move(CentredOver(mainWindow.frameGeometry(), frame));
}

void TMonteCarloAboutForm::ShowAbout(QWidget* mainWindow) {
    if (mainWindow) {
        placeOver(*mainWindow);
        // Forces the native window to exist so windowHandle() is non-null and can be made
        // transient for the main window's handle.
        winId();
        if (QWindow* own = windowHandle()) own->setTransientParent(mainWindow->windowHandle());
    }
    show();
    // Placed again after show(), when the platform knows the real frame.
    if (mainWindow) placeOver(*mainWindow);
    // With a responder there is no modal loop: the box is hidden as soon as the responder returns,
    // so the responder must do its work synchronously.
    if (Responder& responder = TestResponder()) {
        responder(*this);
        hide();
        return;
    }
    // The box is already visible; exec() blocks until OK accepts it.
    exec();
}

void TMonteCarloAboutForm::OpenHomePage() {
    QDesktopServices::openUrl(QUrl(QLatin1String(HomePageAddress)));
}

void TMonteCarloAboutForm::WebLinkTextClick() { OpenHomePage(); }

void TMonteCarloAboutForm::setTestResponder(Responder responder) {
    TestResponder() = std::move(responder);
}

// The first call needs a live QApplication, since the box is a widget and the post routine needs
// the application.
TMonteCarloAboutForm& MonteCarloAboutForm() {
    if (!g_instance) {
        g_instance = new TMonteCarloAboutForm();
        qAddPostRoutine(DeleteInstance);
    }
    return *g_instance;
}
