#pragma once
// The set-up the window's tests share: a scratch documents folder with the program's data
// sub-path, the message dialog answered by the test with every message recorded, and a shown
// main window on request. TearDown takes the dialog's hook off; the folders are put back when
// the fixture goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "DirectoryControlRestorer.h"
#include "WindowTestFixture.h"
#include "common/MessageTypes.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"

class TWindowTest : public ::testing::Test {
  protected:
    struct ShownMessage {
        QString text;
        MessageKind kind;
        MessageButtons buttons;
        MessageButtons defaultButton;
    };

    void SetUp() override {
        ASSERT_TRUE(m_docs.isValid());
        TDirectoryControl& dirs = TDirectoryControl::Instance();
        dirs.SetDocumentsFolder(m_docs.path());
        dirs.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
        TAVMessageDlgForm::setTestResponder([this](TAVMessageDlgForm& dlg) {
            recordMessage(dlg);
            return answerFor(dlg);
        });
    }
    void TearDown() override { TAVMessageDlgForm::setTestResponder({}); }

    // Keeps a message the dialog was asked to show; a test that keeps only texts overrides it.
    virtual void recordMessage(const TAVMessageDlgForm& dlg) {
        m_messages.push_back({dlg.Text(), dlg.Kind(), dlg.Buttons(), dlg.DefaultButton()});
    }

    // The answer to a message: m_answer to a question, m_noticeAnswer to the rest.
    virtual MessageResult answerFor(const TAVMessageDlgForm& dlg) {
        return dlg.Kind() == MessageKind::Confirmation ? m_answer : m_noticeAnswer;
    }

    static std::unique_ptr<TMonteCarloForm> shownForm() {
        auto form = std::make_unique<TMonteCarloForm>();
        form->show();
        QApplication::processEvents();
        return form;
    }

    QTemporaryDir m_docs;
    std::vector<ShownMessage> m_messages;
    MessageResult m_answer = MsgResult::Abort;        // to a question
    MessageResult m_noticeAnswer = MsgResult::Abort;  // to any other message

  private:
    TDirectoryControlRestorer m_folders;
};
