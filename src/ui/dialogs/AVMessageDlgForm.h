#pragma once
// The program's own message dialog: one tool window, always on top, that lays itself out for
// the buttons asked for, places itself near its owner, runs modally and returns the code of
// the button pressed (2 for Escape and the close box). One instance lives from first use to
// the end of the QApplication; AVMessageDlgForm() creates and returns it.
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "common/MessageTypes.h"

class QLabel;
class QPushButton;

class TAVMessageDlgForm : public QDialog {
    Q_OBJECT
  public:
    // Answers a call in place of a person. When set, each call lays the dialog out, shows it
    // without running it modally, calls the responder, hides the dialog and returns the
    // responder's answer.
    using Responder = std::function<MessageResult(TAVMessageDlgForm&)>;

    static constexpr int ButtonCount = 11;
    static constexpr int DesignedHeight = 143;  // window height at 96 dpi, classic frame
    static constexpr int ClassicSideBorder = 3;
    static constexpr int ClassicToolCaption = 18;  // title bar and top border of a tool window

    explicit TAVMessageDlgForm(QWidget* parent = nullptr);
    ~TAVMessageDlgForm() override;

    // Stores the call's state, shows the dialog modally (or asks the responder) and returns the
    // result code. defaultButton is one MsgButton bit or MsgButton::None.
    MessageResult Execute(const QString& text, MessageKind kind, MessageButtons buttons,
                          MessageButtons defaultButton, QWidget* owner);

    static void setTestResponder(Responder responder);
    static bool hasTestResponder();

    // State of the current (or last) call.
    const QString& Text() const { return m_text; }
    MessageKind Kind() const { return m_kind; }
    MessageButtons Buttons() const { return m_buttons; }
    MessageButtons DefaultButton() const { return m_defaultButton; }
    QWidget* Owner() const { return m_owner; }

    // Window width at 96 dpi under the classic frame, as laid out by the last show; the client
    // area is this less the classic frame (see ClientSizeFor).
    int DesignedWidth() const { return m_designedWidth; }
    static QSize ClientSizeFor(int designedWidth, int designedHeight);

    QPushButton* Button(MessageButtons bit) const;  // nullptr unless bit is a single button bit
    QLabel* MessageLabel() const { return m_messageLabel; }
    QLabel* IconImage() const { return m_iconImage; }

    // Steps of the layout done at each show; public so tests can check them without a screen.
    void LayoutForShow();

    // Top-left of the dialog's frame. With an owner: near the owner's frame, kept on the owner's
    // monitor. Without one (owner empty): centred on the given monitor.
    static QPoint PlaceNearOwner(const QSize& dialogFrame, const std::optional<QRect>& ownerFrame,
                                 const QRect& monitor);

    static QString KindCaption(MessageKind kind);       // empty for Plain
    static MessageResult ResultOf(MessageButtons bit);  // MsgResult::None for Help or no button

  public:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ButtonClicked(MessageButtons bit);
    void Place();

    QString m_text;
    MessageKind m_kind = MessageKind::Plain;
    MessageButtons m_buttons = MsgButton::None;
    MessageButtons m_defaultButton = MsgButton::None;
    QPointer<QWidget> m_owner;
    int m_designedWidth = 395;

    QLabel* m_iconImage = nullptr;
    QLabel* m_messageLabel = nullptr;
    QPushButton* m_buttonWidgets[ButtonCount] = {};
    QIcon m_kindIcons[4];
};

// The single dialog; created on first call (a QApplication must exist) and deleted when the
// QApplication ends.
TAVMessageDlgForm& AVMessageDlgForm();
