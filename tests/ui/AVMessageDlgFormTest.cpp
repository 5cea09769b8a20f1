/*
 * Tests the shared message dialog behind AVMessageDlg and AVMessageDlgDefault. The tests cover
 * button layout per button set, each button's name, caption and result, caption, icon and label
 * place per kind, the focused default button, key and close-box endings, and placement near an
 * owner. Most tests install a responder through ScopedResponder. It runs against the prepared
 * dialog, and its return value becomes the call's result, so no modal loop runs. RunModal installs
 * none and drives the real modal loop with queued actions. AVMessageDlgForm() hands back one form
 * that every call reuses, which is why checks on form after a call see that call's leftovers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/GeneralUtilities.h"

namespace {

// Installs a responder for one test and removes it afterwards.
struct ScopedResponder {
    // The responder is static on TAVMessageDlgForm and answers every dialog call until the
    // destructor clears it with an empty one. A leftover responder would break the modal test's
    // hasTestResponder precondition.
    explicit ScopedResponder(TAVMessageDlgForm::Responder responder) {
        TAVMessageDlgForm::setTestResponder(std::move(responder));
    }
    ~ScopedResponder() { TAVMessageDlgForm::setTestResponder({}); }
};

// Every button bit, in the order the layout places them left to right. Expected x lists are
// compared in this order, so it must match the placement.
constexpr MessageButtons kAllBits[] = {MsgButton::Yes,      MsgButton::No,    MsgButton::OK,
                                       MsgButton::Cancel,   MsgButton::Abort, MsgButton::Retry,
                                       MsgButton::Ignore,   MsgButton::All,   MsgButton::NoToAll,
                                       MsgButton::YesToAll, MsgButton::Help};

// buttonXs lists the left edges of the shown buttons only, in kAllBits order. In every case the
// label is the window width less 85.
struct LayoutCase {
    MessageButtons buttons;
    int windowWidth;
    int labelWidth;
    std::vector<int> buttonXs;
};

TEST(AVMessageDlgForm, LaysOutShownButtonsCentredForTheirCount) {
    using namespace MsgButton;
    // The expected rows are centred on (window width - 10) / 2 with an 85 pitch. For example,
    // three buttons in 395 give a centre of 192.5 and a row width of 3*85-10 = 245, so the first x
    // is 192.5-122.5 = 70, then 155 and 240.
    const LayoutCase cases[] = {
        {Abort, 395, 310, {155}},
        {Yes | No | Cancel, 395, 310, {70, 155, 240}},
        {Yes | No | OK | Cancel, 380, 295, {20, 105, 190, 275}},
        {Yes | No | Abort | NoToAll | YesToAll, 465, 380, {20, 105, 190, 275, 360}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.buttons);
        bool answered = false;
        ScopedResponder responder([&](TAVMessageDlgForm& dlg) {
            answered = true;
            EXPECT_EQ(dlg.DesignedWidth(), c.windowWidth);
            // The client area is the designed window less the classic tool-window frame.
            EXPECT_EQ(dlg.size(), QSize(c.windowWidth - 6, 143 - 21));
            EXPECT_EQ(dlg.MessageLabel()->size(), QSize(c.labelWidth, 57));
            std::vector<int> xs;
            // Hidden buttons are skipped, so xs gathers only the shown ones. Each shown button
            // sits on one row at top 84 and is 75 by 25.
            for (MessageButtons bit : kAllBits) {
                QPushButton* button = dlg.Button(bit);
                EXPECT_EQ(button->isVisibleTo(&dlg), (c.buttons & bit) != 0)
                    << button->objectName().toStdString();
                if (!button->isVisibleTo(&dlg)) continue;
                xs.push_back(button->x());
                EXPECT_EQ(button->geometry().top(), 84);
                EXPECT_EQ(button->size(), QSize(75, 25));
            }
            EXPECT_EQ(xs, c.buttonXs);
            // No is returned whichever buttons are shown; the check after the call proves the
            // responder's value is the call's result.
            return MsgResult::No;
        });
        EXPECT_EQ(
            AVMessageDlg(QStringLiteral("text"), MessageKind::Confirmation, c.buttons, nullptr),
            MsgResult::No);
        EXPECT_TRUE(answered);
    }
}

TEST(AVMessageDlgForm, ButtonsCarryTheirNamesCaptionsAndResults) {
    struct Row {
        MessageButtons bit;
        const char* name;
        const char* caption;
        // -1 marks Help, the only button that leaves the dialog open rather than ending it with a
        // result.
        int result;  // -1: the dialog stays open
    };
    const Row rows[] = {
        {MsgButton::Yes, "YesButton", "&Yes", 6},
        {MsgButton::No, "NoButton", "&No", 7},
        {MsgButton::OK, "OKButton", "OK", 1},
        {MsgButton::Cancel, "CancelButton", "Cancel", 2},
        {MsgButton::Abort, "AbortButton", "&Abort", 3},
        {MsgButton::Retry, "RetryButton", "&Retry", 4},
        {MsgButton::Ignore, "IgnoreButton", "&Ignore", 5},
        {MsgButton::All, "AllButton", "&All", 8},
        {MsgButton::NoToAll, "NoToAllButton", "N&o to All", 9},
        {MsgButton::YesToAll, "YesToAllButton", "Yes to &All", 10},
        {MsgButton::Help, "HelpButton", "&Help", -1},
    };
    // The buttons found on the shared form are the same ones the responder's dialog clicks.
    TAVMessageDlgForm& form = AVMessageDlgForm();
    EXPECT_EQ(form.objectName(), QStringLiteral("AVMessageDlgForm"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QPushButton* button = form.findChild<QPushButton*>(QString::fromLatin1(row.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(row.caption));
        ScopedResponder responder([&](TAVMessageDlgForm& dlg) -> MessageResult {
            // The result is reset before each click, so a button that stored no result reads 0
            // instead of the previous row's value.
            dlg.setResult(0);
            button->click();
            if (row.result < 0) {
                EXPECT_TRUE(dlg.isVisible()) << "Help must leave the dialog open";
                // 77 is no button's result, so the check below proves the value came from the
                // responder and not from Help.
                return 77;
            }
            EXPECT_FALSE(dlg.isVisible());
            // Passes on the value the clicked button stored as the dialog's result.
            return static_cast<MessageResult>(dlg.result());
        });
        const MessageResult got =
            AVMessageDlg(QStringLiteral("q"), MessageKind::Confirmation, row.bit, nullptr);
        EXPECT_EQ(got, row.result < 0 ? 77 : row.result);
    }
}

TEST(AVMessageDlgForm, KindSetsCaptionIconAndLabelPlace) {
    struct Row {
        MessageKind kind;
        QString caption;  // empty: the program file's name
        int labelX;
    };
    // Plain and an out-of-range kind (9) both take the program file's name as caption and show no
    // icon. Their label is centred in the 395 window at (395-310)/2 = 42 instead of 65 beside the
    // icon.
    const Row rows[] = {
        {MessageKind::Warning, QStringLiteral("Warning"), 65},
        {MessageKind::Error, QStringLiteral("Error"), 65},
        {MessageKind::Information, QStringLiteral("Information"), 65},
        {MessageKind::Confirmation, QStringLiteral("Confirmation"), 65},
        {MessageKind::Plain, QString(), (395 - 310) / 2},
        {static_cast<MessageKind>(9), QString(), (395 - 310) / 2},
    };
    // Only the file name, without its folder, is expected as the plain caption.
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        ScopedResponder responder([&](TAVMessageDlgForm& dlg) {
            const bool plain = row.caption.isEmpty();
            EXPECT_EQ(dlg.windowTitle(), plain ? programName : row.caption);
            EXPECT_EQ(dlg.MessageLabel()->x(), row.labelX);
            EXPECT_EQ(dlg.MessageLabel()->text(), QStringLiteral("Line one of the message"));
            EXPECT_EQ(dlg.IconImage()->isVisibleTo(&dlg), !plain);
            if (!plain) {
                EXPECT_EQ(dlg.IconImage()->geometry(), QRect(16, 16, 32, 32));
                EXPECT_FALSE(dlg.IconImage()->pixmap().isNull());
            }
            return MsgResult::Abort;
        });
        AVMessageDlg(QStringLiteral("Line one of the message"), row.kind, MsgButton::Abort,
                     nullptr);
    }
    // Each kind shows its own picture.
    std::vector<QImage> images;
    // The first pass only checks that each icon is non-null. Comparing every pair of these four
    // pictures shows each kind has its own.
    for (MessageKind kind : {MessageKind::Warning, MessageKind::Error, MessageKind::Information,
                             MessageKind::Confirmation}) {
        ScopedResponder responder([&](TAVMessageDlgForm& dlg) {
            images.push_back(dlg.IconImage()->pixmap().toImage());
            return MsgResult::Abort;
        });
        AVMessageDlg(QStringLiteral("x"), kind, MsgButton::Abort, nullptr);
    }
    ASSERT_EQ(images.size(), 4u);
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i], images[j]);
}

TEST(AVMessageDlgForm, DefaultButtonIsFocusedOnceThenReset) {
    const MessageButtons yesNoCancel = MsgButton::Yes | MsgButton::No | MsgButton::Cancel;
    QWidget* focused = nullptr;
    MessageButtons defaultSeen = 0;
    // One responder serves all three calls below. It records the focused widget and the default
    // while the dialog is up.
    ScopedResponder responder([&](TAVMessageDlgForm& dlg) {
        focused = dlg.focusWidget();
        defaultSeen = dlg.DefaultButton();
        return MsgResult::Cancel;
    });
    TAVMessageDlgForm& form = AVMessageDlgForm();

    AVMessageDlgDefault(QStringLiteral("Save?"), MessageKind::Confirmation, yesNoCancel,
                        MsgButton::Cancel, nullptr);
    EXPECT_EQ(focused, form.Button(MsgButton::Cancel));
    EXPECT_EQ(defaultSeen, MsgButton::Cancel);
    EXPECT_EQ(form.DefaultButton(), MsgButton::None) << "hiding must forget the default button";

    // Without a default, focus goes to the leftmost shown button. That is Yes here, and No in the
    // next call, where Yes is not shown.
    AVMessageDlg(QStringLiteral("Save?"), MessageKind::Confirmation, yesNoCancel, nullptr);
    EXPECT_EQ(focused, form.Button(MsgButton::Yes)) << "without a default the first shown button";
    EXPECT_EQ(defaultSeen, MsgButton::None);

    AVMessageDlg(QStringLiteral("Save?"), MessageKind::Confirmation,
                 MsgButton::No | MsgButton::Abort, nullptr);
    EXPECT_EQ(focused, form.Button(MsgButton::No));
}

// Runs the dialog modally and acts on it from the event loop, as a person would. A guard ends
// the dialog with 99 should the action not close it.
MessageResult RunModal(MessageButtons buttons, MessageButtons defaultButton,
                       std::function<void(TAVMessageDlgForm&)> action) {
    TAVMessageDlgForm& form = AVMessageDlgForm();
    // singleShot(0) queues the action, so it runs only once the modal loop of AVMessageDlgDefault
    // is turning. The action is copied into the queued call.
    QTimer::singleShot(0, &form, [&form, action] { action(form); });
    QTimer guard;
    guard.setSingleShot(true);
    // The guard is local, so it dies when RunModal returns and cannot end a later dialog. done(99)
    // runs only if the dialog is still up.
    QObject::connect(&guard, &QTimer::timeout, &form, [&form] {
        if (form.isVisible()) form.done(99);
    });
    guard.start(5000);
    return AVMessageDlgDefault(QStringLiteral("Something failed"), MessageKind::Error, buttons,
                               defaultButton, nullptr);
}

TEST(AVMessageDlgForm, KeysAndCloseBoxEndTheModalDialog) {
    // A leftover responder would answer in place of the modal loop, and the keys below would never
    // reach the dialog.
    ASSERT_FALSE(TAVMessageDlgForm::hasTestResponder());
    // Escape gives 2 even though only "&Abort" (3) is shown.
    EXPECT_EQ(RunModal(MsgButton::Abort, MsgButton::Abort,
                       [](TAVMessageDlgForm& dlg) {
                           // The focused widget is the default Abort button, so the key goes where
                           // a person's would.
                           QTest::keyClick(dlg.focusWidget(), Qt::Key_Escape);
                       }),
              MsgResult::Cancel);
    // The close box also gives Cancel, with no Cancel button shown and no default set.
    EXPECT_EQ(RunModal(MsgButton::Yes | MsgButton::No, MsgButton::None,
                       [](TAVMessageDlgForm& dlg) { dlg.close(); }),
              MsgResult::Cancel);
    // Enter presses the focused button.
    EXPECT_EQ(RunModal(MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::No,
                       [](TAVMessageDlgForm& dlg) {
                           QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
                       }),
              MsgResult::No);
}

// PlaceNearOwner is a pure function of the dialog size, the optional owner rectangle and the
// monitor, so no window is needed.
TEST(AVMessageDlgForm, PlaceNearOwnerKeepsTheDialogOnTheMonitor) {
    const QSize dlg(395, 143);
    const QRect monitor(0, 0, 1920, 1080);
    const QRect second(1920, -200, 1280, 1024);
    struct Row {
        const char* what;
        std::optional<QRect> owner;
        QRect monitor;
        QPoint expected;
    };
    // The first guess is the owner's top-left plus (80, 30): 100+80 = 180 and 100+30 = 130. The
    // right edge is then clamped to the monitor's (1920-395 = 1525), the bottom kept 30 above it
    // (1080-30-143 = 907), and left and top clamped to the monitor's. On the second monitor, right
    // 3200 gives 2805 and top -190+30 = -160. With no owner the dialog is centred, truncating:
    // (1281-395)/2 = 443 and (1025-143)/2 = 441.
    const Row rows[] = {
        {"offset from the owner", QRect(100, 100, 800, 600), monitor, {180, 130}},
        {"right edge on the monitor's", QRect(1700, 100, 800, 600), monitor, {1920 - 395, 130}},
        {"30 above the bottom", QRect(100, 950, 800, 600), monitor, {180, 1080 - 30 - 143}},
        {"left and top clamped", QRect(-500, -300, 200, 100), monitor, {0, 0}},
        {"second monitor", QRect(3000, -190, 300, 300), second, {3200 - 395, -160}},
        {"centred without owner", std::nullopt, monitor, {(1920 - 395) / 2, (1080 - 143) / 2}},
        {"centred, odd sizes",
         std::nullopt,
         QRect(1920, -200, 1281, 1025),
         {1920 + 443, -200 + 441}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TAVMessageDlgForm::PlaceNearOwner(dlg, row.owner, row.monitor), row.expected);
    }
}

TEST(AVMessageDlgForm, PlacedAtTheRightEdgeOfTheOwnersScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect monitor = screen->geometry();
    QWidget owner;
    // The owner sticks 150 past the real screen's right edge, so the right-edge clamp must apply.
    owner.setGeometry(monitor.right() - 150, monitor.top() + 40, 300, 200);
    owner.show();
    QRect placed;
    ScopedResponder responder([&](TAVMessageDlgForm& dlg) {
        // Read inside the responder, while the placed dialog is up.
        placed = dlg.frameGeometry();
        return MsgResult::Yes;
    });
    AVMessageDlg(QStringLiteral("Overwrite?"), MessageKind::Confirmation,
                 MsgButton::Yes | MsgButton::No, &owner);
    EXPECT_EQ(placed.right(), monitor.right());
    EXPECT_EQ(placed.top(), owner.frameGeometry().top() + 30);
}

}  // namespace
