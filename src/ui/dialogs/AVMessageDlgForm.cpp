/*
 * Builds the eleven buttons, the icon label and the message label once. Each Execute stores the
 * call's text, kind, buttons, default button and owner, then lays the dialog out again: only the
 * requested buttons are shown, centred in a width that grows with how many there are, the kind
 * chooses the title and icon, and the dialog is placed near its owner. A click ends the modal loop
 * with the result from kButtons, while Escape and the close box give Cancel. When a static
 * responder is set, it answers in place of a person. AVMessageDlgForm creates the single instance
 * on first use, and a Qt post routine deletes it.
 */
#include "ui/dialogs/AVMessageDlgForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "lookandfeel/asWindowSizeAdjuster.h"
#include "ui/support/GeneralUtilities.h"

namespace {

// Each row ties a button bit to its widget's object name, caption, returned result and standard
// icon; when hasGlyph is false, the button gets no icon.
struct ButtonSpec {
    MessageButtons bit;
    const char* objectName;
    const char* caption;
    MessageResult result;
    QStyle::StandardPixmap glyph;
    bool hasGlyph;
};

// Order of the table is the order on screen and the tab order.
const ButtonSpec kButtons[TAVMessageDlgForm::ButtonCount] = {
    {MsgButton::Yes, "YesButton", "&Yes", MsgResult::Yes, QStyle::SP_DialogYesButton, true},
    {MsgButton::No, "NoButton", "&No", MsgResult::No, QStyle::SP_DialogNoButton, true},
    {MsgButton::OK, "OKButton", "OK", MsgResult::OK, QStyle::SP_DialogOkButton, true},
    {MsgButton::Cancel, "CancelButton", "Cancel", MsgResult::Cancel, QStyle::SP_DialogCancelButton,
     true},
    {MsgButton::Abort, "AbortButton", "&Abort", MsgResult::Abort, QStyle::SP_DialogAbortButton,
     true},
    {MsgButton::Retry, "RetryButton", "&Retry", MsgResult::Retry, QStyle::SP_DialogRetryButton,
     true},
    {MsgButton::Ignore, "IgnoreButton", "&Ignore", MsgResult::Ignore, QStyle::SP_DialogIgnoreButton,
     true},
    {MsgButton::All, "AllButton", "&All", MsgResult::All, QStyle::SP_DialogApplyButton, true},
    {MsgButton::NoToAll, "NoToAllButton", "N&o to All", MsgResult::NoToAll,
     QStyle::SP_DialogNoToAllButton, false},
    {MsgButton::YesToAll, "YesToAllButton", "Yes to &All", MsgResult::YesToAll,
     QStyle::SP_DialogYesToAllButton, false},
    {MsgButton::Help, "HelpButton", "&Help", MsgResult::None, QStyle::SP_DialogHelpButton, true},
};

// Indexed by the kind's value for the four kinds that IsStandardKind accepts, and loaded into
// m_kindIcons in the same order.
const char* const kIconNames[4] = {"ICON_MTWARNING", "ICON_MTERROR", "ICON_MTINFORMATION",
                                   "ICON_MTCONFIRMATION"};

// Designed geometry in pixels; kNarrowWidth is the window width used whenever fewer than four
// buttons are shown.
constexpr int kIconLeft = 16, kIconTop = 16, kIconSize = 32;
constexpr int kLabelLeft = 64, kLabelTop = 20, kLabelWidth = 310, kLabelHeight = 57;
constexpr int kKindLabelLeft = 65;
constexpr int kButtonTop = 84, kButtonWidth = 75, kButtonHeight = 25, kButtonPitch = 85;
constexpr int kNarrowWidth = 395;

TAVMessageDlgForm::Responder& TestResponder() {
    // An empty function means no responder is set; while one is set, every Execute goes to it.
    static TAVMessageDlgForm::Responder responder;
    return responder;
}

// The destructor clears this pointer, so a deleted dialog is never handed out again.
TAVMessageDlgForm* g_instance = nullptr;

// Registered through qAddPostRoutine, so it runs when the application object is destroyed.
void DeleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// Kind values 0 to 3 count as standard, because they index kIconNames and m_kindIcons, which hold
// four entries each.
bool IsStandardKind(MessageKind kind) { return static_cast<quint8>(kind) < 4; }

}  // namespace

TAVMessageDlgForm::TAVMessageDlgForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("AVMessageDlgForm"));
    setModal(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    setFont(verdana);

    m_iconImage = new QLabel(this);
    m_iconImage->setObjectName(QStringLiteral("IconImage"));
    m_iconImage->setScaledContents(true);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("MessageLabel"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so any markup characters in a message are shown as written.
    m_messageLabel->setTextFormat(Qt::PlainText);

    // Every button is created once; LayoutForShow shows only the ones the call asks for.
    for (int i = 0; i < ButtonCount; ++i) {
        const ButtonSpec& spec = kButtons[i];
        auto* button = new QPushButton(QString::fromLatin1(spec.caption), this);
        button->setObjectName(QString::fromLatin1(spec.objectName));
        // With autoDefault, the focused button answers Enter.
        button->setAutoDefault(true);
        if (spec.hasGlyph) button->setIcon(style()->standardIcon(spec.glyph, nullptr, button));
        const MessageButtons bit = spec.bit;
        // Each lambda captures its own bit, so a click reports the button that was pressed.
        connect(button, &QPushButton::clicked, this, [this, bit] { ButtonClicked(bit); });
        m_buttonWidgets[i] = button;
    }

    for (int i = 0; i < 4; ++i)
        m_kindIcons[i] = LoadIconResource(QString::fromLatin1(kIconNames[i]));

    // Laying out here, with no buttons asked for, gives every widget its geometry before the first
    // Execute.
    LayoutForShow();
}

TAVMessageDlgForm::~TAVMessageDlgForm() {
    // The pointer is cleared only when it refers to this instance.
    if (g_instance == this) g_instance = nullptr;
}

void TAVMessageDlgForm::setTestResponder(Responder responder) {
    TestResponder() = std::move(responder);
}

bool TAVMessageDlgForm::hasTestResponder() { return static_cast<bool>(TestResponder()); }

QSize TAVMessageDlgForm::ClientSizeFor(int designedWidth, int designedHeight) {
    // For example, a designed width of 395 and height of 143 give a client area of 389 by 122.
    return {designedWidth - 2 * ClassicSideBorder,
            designedHeight - ClassicToolCaption - ClassicSideBorder};
}

QPushButton* TAVMessageDlgForm::Button(MessageButtons bit) const {
    // A combination of bits or None matches no row, so it gives nullptr.
    for (int i = 0; i < ButtonCount; ++i)
        if (kButtons[i].bit == bit) return m_buttonWidgets[i];
    return nullptr;
}

QString TAVMessageDlgForm::KindCaption(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return QStringLiteral("Warning");
        case MessageKind::Error:
            return QStringLiteral("Error");
        case MessageKind::Information:
            return QStringLiteral("Information");
        case MessageKind::Confirmation:
            return QStringLiteral("Confirmation");
        default:
            return {};
    }
}

MessageResult TAVMessageDlgForm::ResultOf(MessageButtons bit) {
    // Help maps to MsgResult::None, and so does a bit that matches no row.
    for (const ButtonSpec& spec : kButtons)
        if (spec.bit == bit) return spec.result;
    return MsgResult::None;
}

MessageResult TAVMessageDlgForm::Execute(const QString& text, MessageKind kind,
                                         MessageButtons buttons, MessageButtons defaultButton,
                                         QWidget* owner) {
    m_text = text;
    m_kind = kind;
    m_buttons = buttons;
    m_defaultButton = defaultButton;
    m_owner = owner;
    // Layout happens before either path, so the responder sees the same dialog a person would.
    LayoutForShow();

    if (Responder& responder = TestResponder()) {
        show();
        const MessageResult answer = responder(*this);
        // Setting the result makes result() read as if a button had ended the dialog.
        setResult(answer);
        hide();
        return answer;
    }
    // exec returns the code passed to done(), which ButtonClicked and reject set from a
    // MessageResult.
    return static_cast<MessageResult>(exec());
}

void TAVMessageDlgForm::LayoutForShow() {
    m_iconImage->setGeometry(kIconLeft, kIconTop, kIconSize, kIconSize);
    m_messageLabel->setGeometry(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight);
    int shown = 0;
    for (int i = 0; i < ButtonCount; ++i) {
        QPushButton* button = m_buttonWidgets[i];
        // Each button gets a starting position from its row; hidden buttons keep it, and visible
        // ones are moved below.
        button->setGeometry(8 + 80 * i, kButtonTop, kButtonWidth, kButtonHeight);
        const bool visible = (m_buttons & kButtons[i].bit) != 0;
        button->setVisible(visible);
        if (visible) ++shown;
    }

    // With three buttons the width is 395 and the label 310; with five it is 85*5+40 = 465 and the
    // label 465-85 = 380.
    const int width = shown < 4 ? kNarrowWidth : kButtonPitch * shown + 40;
    const int labelWidth = shown < 4 ? kLabelWidth : width - 85;
    m_designedWidth = width;
    m_messageLabel->resize(labelWidth, kLabelHeight);

    // Centres the row of visible buttons: three buttons in 395 start at (395-255)/2 = 70, five in
    // 465 start at 20, then 105, 190, 275 and 360.
    int x = (width - kButtonPitch * shown) / 2;
    for (int i = 0; i < ButtonCount; ++i) {
        if (!(m_buttons & kButtons[i].bit)) continue;
        m_buttonWidgets[i]->move(x, kButtonTop);
        x += kButtonPitch;
    }

    if (IsStandardKind(m_kind)) {
        setWindowTitle(KindCaption(m_kind));
        m_messageLabel->move(kKindLabelLeft, kLabelTop);
        const QIcon& icon = m_kindIcons[static_cast<quint8>(m_kind)];
        m_iconImage->setPixmap(icon.pixmap(QSize(kIconSize, kIconSize)));
        m_iconImage->setVisible(true);
    } else {
        // Plain messages take the executable's file name as their title, have no icon, and centre
        // the label; with three buttons it sits at (395-310)/2 = 42.
        setWindowTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        m_messageLabel->move((width - labelWidth) / 2, kLabelTop);
        m_iconImage->setVisible(false);
    }

    m_messageLabel->setText(m_text);

    // The size is fixed and adjusted before Place, so placement works from the final size.
    setFixedSize(ClientSizeFor(width, DesignedHeight));
    TasWindowSizeAdjuster::Instance().AdjustWindowSize(this, true);
    Place();

    QWidget* focus = Button(m_defaultButton);
    // Button returns a widget even for a button that is hidden, so the default button also has to
    // be among those shown.
    if (focus && !(m_buttons & m_defaultButton)) focus = nullptr;
    // Otherwise focus goes to the first shown button in table order, or to the dialog itself when
    // no button is shown.
    if (!focus) {
        for (int i = 0; i < ButtonCount && !focus; ++i)
            if (m_buttons & kButtons[i].bit) focus = m_buttonWidgets[i];
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

QPoint TAVMessageDlgForm::PlaceNearOwner(const QSize& dialogFrame,
                                         const std::optional<QRect>& ownerFrame,
                                         const QRect& monitor) {
    const int w = dialogFrame.width();
    const int h = dialogFrame.height();
    // Right and bottom edges are exclusive, as in left + width.
    const int monitorRight = monitor.x() + monitor.width();
    const int monitorBottom = monitor.y() + monitor.height();
    // With no owner the dialog is centred: a 400 by 150 frame on a 1920 by 1080 monitor at 0,0
    // goes to (760, 465).
    if (!ownerFrame) {
        return {monitor.x() + (monitor.width() - w) / 2, monitor.y() + (monitor.height() - h) / 2};
    }
    int left = ownerFrame->x() + 80;
    int top = ownerFrame->y() + 30;
    // The right edge is clamped to the monitor and the bottom edge kept 30 pixels above it; the
    // left and top clamps come last, so they win for a dialog larger than the monitor. An owner at
    // (1800, 1000) with a 400 by 150 frame gives left 1880, clamped to 1520, and top 1030, clamped
    // to 900.
    if (left + w > monitorRight) left = monitorRight - w;
    if (top + h > monitorBottom - 30) top = monitorBottom - 30 - h;
    if (top < monitor.y()) top = monitor.y();
    if (left < monitor.x()) left = monitor.x();
    return {left, top};
}

void TAVMessageDlgForm::Place() {
    // The frame is as wide as the window system says once the dialog has been shown; before
    // that its size is not known and the client size stands in for it.
    const QSize frame = size() + (frameGeometry().size() - geometry().size());
    // window() makes a child widget given as owner stand for its top-level window.
    QWidget* ownerWindow = m_owner ? m_owner->window() : nullptr;
    QPoint topLeft;
    // An owner with no screen is treated as no owner, and the dialog is centred on the primary
    // screen.
    if (ownerWindow && ownerWindow->screen()) {
        topLeft =
            PlaceNearOwner(frame, ownerWindow->frameGeometry(), ownerWindow->screen()->geometry());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        topLeft = PlaceNearOwner(frame, std::nullopt, screen->geometry());
    } else {
        // With no screen at all, the position is left as it was.
        return;
    }
    move(topLeft);
}

void TAVMessageDlgForm::ButtonClicked(MessageButtons bit) {
    // Help keeps the dialog open.
    if (bit == MsgButton::Help) return;
    done(ResultOf(bit));
}

// Escape and the close box both end the dialog with Cancel.
void TAVMessageDlgForm::reject() { done(MsgResult::Cancel); }

void TAVMessageDlgForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first show is where the frame's size becomes known; place again with it.
    Place();
}

void TAVMessageDlgForm::hideEvent(QHideEvent* event) {
    // After the dialog closes, DefaultButton() reads None until the next Execute sets it.
    m_defaultButton = MsgButton::None;
    QDialog::hideEvent(event);
}

TAVMessageDlgForm& AVMessageDlgForm() {
    // The dialog has no parent; the post routine is added each time a new instance is created.
    if (!g_instance) {
        g_instance = new TAVMessageDlgForm();
        qAddPostRoutine(DeleteInstance);
    }
    return *g_instance;
}
