// The File menu's setting files on the main window, headless: Save, Save As and Open with their
// dialogs and questions, the caption, and the offer to save when the window closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowTestFixture.h"
#include "settings/ControlNames.h"
#include "settings/KeyValueText.h"
#include "settings/SettingFile.h"
#include "ui/commands/FilePickers.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/SettingsPanel.h"

namespace {

struct Asked {
    QString text;
    MessageKind kind;
    MessageButtons buttons;
    MessageButtons defaultButton;
};

struct Dialog {
    QString title;
    QString folder;
    QString selected;  // the name filled in, without its folder
    QFileDialog::AcceptMode mode;
    QString filter;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class SettingFileCommandsTest : public TWindowTest {
  protected:
    void SetUp() override {
        TWindowTest::SetUp();
        m_form = std::make_unique<TMonteCarloForm>();
        m_form->show();
        QApplication::processEvents();
        m_form->filePickers()->setFileDialogRunner([this](QFileDialog& dlg) {
            // With no name filled in, Qt reports the folder itself as selected.
            const QString folder = dlg.directory().absolutePath();
            const QString selected = dlg.selectedFiles().value(0);
            const QString name =
                selected.isEmpty() || QFileInfo(selected).absoluteFilePath() == folder
                    ? QString()
                    : QFileInfo(selected).fileName();
            m_dialogs.push_back({dlg.windowTitle(), folder, name, dlg.acceptMode(),
                                 dlg.nameFilters().join(QLatin1Char(';'))});
            if (m_whileDialogOpen) m_whileDialogOpen();
            if (m_picks.empty()) return QString();
            const QString pick = m_picks.front();
            m_picks.pop_front();
            return pick;
        });
    }
    void TearDown() override {
        m_form.reset();
        TWindowTest::TearDown();
    }
    void recordMessage(const TAVMessageDlgForm& dlg) override {
        m_asked.push_back({dlg.Text(), dlg.Kind(), dlg.Buttons(), dlg.DefaultButton()});
    }
    // The queued answers in turn, then Abort.
    MessageResult answerFor(const TAVMessageDlgForm&) override {
        if (m_answers.empty()) return MsgResult::Abort;
        const MessageResult answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void trigger(QLatin1String item) { m_form->menuItem(item)->trigger(); }
    QString settingsFolder() const {
        return TDirectoryControl::Instance().DataFolder() + QStringLiteral("/Settings");
    }
    // The file SaveSettingFile writes for the window as it is now.
    QByteArray expectedFile() const {
        return TSettingFile::toEntries(*m_form->settingsPanel()).toBytes();
    }
    std::string caption() const { return m_form->windowHandle()->title().toStdString(); }
    static std::string captionFor(const QString& path) {
        return (QStringLiteral("Varsolo [") + path + QLatin1Char(']')).toStdString();
    }

    std::unique_ptr<TMonteCarloForm> m_form;
    std::vector<Asked> m_asked;
    std::deque<MessageResult> m_answers;
    std::vector<Dialog> m_dialogs;
    std::deque<QString> m_picks;
    std::function<void()> m_whileDialogOpen;
};

TEST_F(SettingFileCommandsTest, SaveWithoutACurrentFileAsksForOneAndTheCaptionNamesIt) {
    EXPECT_EQ(caption(), "Varsolo");
    const QString first = settingsFolder() + QStringLiteral("/first.ini");
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("321"));

    m_picks = {first};
    trigger(Ctl::Save1);
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs[0].title, QStringLiteral("Save Setting File As"));
    EXPECT_EQ(m_dialogs[0].folder, settingsFolder());
    EXPECT_EQ(m_dialogs[0].selected, QString());
    EXPECT_EQ(m_dialogs[0].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(m_dialogs[0].filter, QString());  // no filter: every file listed
    EXPECT_EQ(readAll(first), expectedFile());
    EXPECT_TRUE(readAll(first).contains("Trials=321\r\n"));
    EXPECT_EQ(m_form->CurrentSettingFile(), first);
    EXPECT_EQ(caption(), captionFor(first));

    // With a current file, Save rewrites it at once: no dialog, no question.
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("654"));
    trigger(Ctl::Save1);
    EXPECT_EQ(m_dialogs.size(), 1u);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_TRUE(readAll(first).contains("Trials=654\r\n"));

    // Save As starts in "Settings" with the current file's name; a cancelled dialog changes
    // nothing.
    trigger(Ctl::SaveAs1);
    ASSERT_EQ(m_dialogs.size(), 2u);
    EXPECT_EQ(m_dialogs[1].folder, settingsFolder());
    EXPECT_EQ(m_dialogs[1].selected, QStringLiteral("first.ini"));
    EXPECT_EQ(m_form->CurrentSettingFile(), first);

    // The name is used as typed, without an added extension; "[*]" in it is shown as typed.
    const QString odd = m_docs.path() + QStringLiteral("/odd [*] name");
    m_picks = {odd};
    trigger(Ctl::SaveAs1);
    EXPECT_EQ(readAll(odd), expectedFile());
    EXPECT_EQ(m_form->CurrentSettingFile(), odd);
    EXPECT_EQ(caption(), captionFor(odd));
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(SettingFileCommandsTest, SaveAsAsksBeforeReplacingAnotherFileAndReportsAFailedWrite) {
    const QString current = settingsFolder() + QStringLiteral("/current.ini");
    m_picks = {current};
    trigger(Ctl::SaveAs1);
    ASSERT_EQ(m_form->CurrentSettingFile(), current);

    // Another file that exists: replaced only on Yes.
    const QString other = settingsFolder() + QStringLiteral("/other.ini");
    ASSERT_TRUE(writeFile(other, "keep me\r\n"));
    m_picks = {other};
    m_answers = {MsgResult::No};
    trigger(Ctl::SaveAs1);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].text,
              QStringLiteral("The file ") + other + QStringLiteral(" already exists.  Overwrite?"));
    EXPECT_EQ(m_asked[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(readAll(other), QByteArray("keep me\r\n"));
    EXPECT_EQ(m_form->CurrentSettingFile(), current);

    m_picks = {other};
    m_answers = {MsgResult::Yes};
    trigger(Ctl::SaveAs1);
    EXPECT_EQ(readAll(other), expectedFile());
    EXPECT_EQ(m_form->CurrentSettingFile(), other);

    // Saving as the current file is a plain save: nothing to ask.
    m_asked.clear();
    m_picks = {other};
    trigger(Ctl::SaveAs1);
    EXPECT_TRUE(m_asked.empty());

    // A write that fails says so, and the current file and caption stay.
    const QString folder = settingsFolder() + QStringLiteral("/a folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string before = caption();
    m_picks = {folder};
    trigger(Ctl::SaveAs1);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].text.startsWith(QStringLiteral("Setting file not saved: cannot write")))
        << m_asked[0].text.toStdString();
    EXPECT_EQ(m_asked[0].kind, MessageKind::Error);
    EXPECT_EQ(m_asked[0].buttons, MsgButton::Abort);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(m_form->CurrentSettingFile(), other);
    EXPECT_EQ(caption(), before);
}

TEST_F(SettingFileCommandsTest, OpenAsksToSaveTheCurrentFileFirst) {
    const QString stored = settingsFolder() + QStringLiteral("/stored.ini");
    ASSERT_TRUE(writeFile(stored,
                          "trades=250\r\nTrades=300\r\nDataSource_TextFile=T\r\n"
                          "DataSource_TextFile_Filename=a=b.txt\r\n"));

    // No current file: straight to the dialog.
    m_picks = {stored};
    trigger(Ctl::Open1);
    EXPECT_TRUE(m_asked.empty());
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs[0].title, QStringLiteral("Open Setting File"));
    EXPECT_EQ(m_dialogs[0].folder, settingsFolder());
    EXPECT_EQ(m_dialogs[0].selected, QString());
    EXPECT_EQ(m_dialogs[0].mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(m_dialogs[0].filter, QString());
    EXPECT_EQ(m_form->settingsPanel()->controlText(Ctl::Edit_Trades), QStringLiteral("250"));
    EXPECT_EQ(m_form->settingsPanel()->controlText(Ctl::Edit_PosFile), QStringLiteral("a=b.txt"));
    EXPECT_TRUE(m_form->settingsPanel()->isChecked(Ctl::RB_Position_File));
    EXPECT_TRUE(
        m_form->settingsPanel()->isControlEnabled(Ctl::Edit_PosFile));  // the click rule ran
    EXPECT_EQ(m_form->CurrentSettingFile(), stored);
    EXPECT_EQ(caption(), captionFor(stored));
    const QByteArray asRead = readAll(stored);

    // Cancel ends the command before any dialog; nothing is written.
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("777"));
    m_answers = {MsgResult::Cancel};
    trigger(Ctl::Open1);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].text, QStringLiteral("Save current file before close?"));
    EXPECT_EQ(m_asked[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(m_asked[0].buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    EXPECT_EQ(m_asked[0].defaultButton, MsgButton::None);
    EXPECT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(readAll(stored), asRead);

    // No: the dialog opens and the current file is left as it was.
    const QString other = m_docs.path() + QStringLiteral("/other.ini");
    ASSERT_TRUE(writeFile(other, "Trials=55\r\n"));
    m_answers = {MsgResult::No};
    m_picks = {other};
    trigger(Ctl::Open1);
    EXPECT_EQ(m_dialogs.size(), 2u);
    EXPECT_EQ(readAll(stored), asRead);
    EXPECT_EQ(m_form->settingsPanel()->controlText(Ctl::Edit_Trials), QStringLiteral("55"));
    EXPECT_EQ(m_form->settingsPanel()->controlText(Ctl::Edit_Trades),
              QStringLiteral("100"));  // missing: default
    EXPECT_EQ(m_form->CurrentSettingFile(), other);

    // Yes: the current file is rewritten before the dialog opens.
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("888"));
    QByteArray seenWhileOpen;
    m_whileDialogOpen = [&] { seenWhileOpen = readAll(other); };
    m_answers = {MsgResult::Yes};
    trigger(Ctl::Open1);
    EXPECT_EQ(m_dialogs.size(), 3u);
    EXPECT_TRUE(seenWhileOpen.contains("Trials=888\r\n")) << seenWhileOpen.toStdString();
    EXPECT_EQ(m_form->CurrentSettingFile(), other);  // the dialog was cancelled
}

TEST_F(SettingFileCommandsTest, AFileThatCannotBeReadChangesNothing) {
    const QString current = settingsFolder() + QStringLiteral("/current.ini");
    m_picks = {current};
    trigger(Ctl::SaveAs1);
    const std::string captionBefore = caption();
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("42"));

    for (const QString& unreadable :
         {m_docs.path() + QStringLiteral("/missing.ini"), settingsFolder()}) {
        SCOPED_TRACE(unreadable.toStdString());
        m_answers = {MsgResult::No};
        m_picks = {unreadable};
        trigger(Ctl::Open1);
        EXPECT_EQ(m_form->settingsPanel()->controlText(Ctl::Edit_Trials), QStringLiteral("42"));
        EXPECT_EQ(m_form->CurrentSettingFile(), current);
        EXPECT_EQ(caption(), captionBefore);
    }
    ASSERT_EQ(m_asked.size(), 2u);  // the two questions, no message about the files
}

// Saving through the close sequence: Cancel keeps the program running and writes nothing; a
// save that fails keeps the window open too, so the settings are not lost with it.
TEST_F(SettingFileCommandsTest, ClosingOffersToSaveAndCancelKeepsTheWindow) {
    const QString ini = TMonteCarloForm::WindowStatePath();
    const QString folder = m_docs.path() + QStringLiteral("/project");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString current = folder + QStringLiteral("/run.ini");
    m_picks = {current};
    trigger(Ctl::SaveAs1);
    const QByteArray saved = readAll(current);
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("999"));

    m_answers = {MsgResult::Cancel};
    EXPECT_FALSE(m_form->close());
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].text, QStringLiteral("Save current file before exit?"));
    EXPECT_EQ(m_asked[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(m_asked[0].buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    EXPECT_EQ(m_asked[0].defaultButton, MsgButton::Yes);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_EQ(readAll(current), saved);

    // Exit in the File menu runs the same sequence; Yes whose save fails keeps the window.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    m_answers = {MsgResult::Yes};
    trigger(Ctl::Exi1);
    ASSERT_EQ(m_asked.size(), 3u);
    EXPECT_EQ(m_asked[1].text, QStringLiteral("Save current file before exit?"));
    EXPECT_TRUE(m_asked[2].text.startsWith(QStringLiteral("Setting file not saved: ")));
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_FALSE(QFileInfo::exists(ini));

    // Yes saves, then the window state is written and the window closes.
    ASSERT_TRUE(QDir().mkpath(folder));
    m_answers = {MsgResult::Yes};
    EXPECT_TRUE(m_form->close());
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_TRUE(readAll(current).contains("Trials=999\r\n"));
    EXPECT_TRUE(readAll(ini).startsWith("Window_Left="));
}

TEST_F(SettingFileCommandsTest, ClosingWithNoAnswerOrNoCurrentFileWritesOnlyTheWindowState) {
    const QString ini = TMonteCarloForm::WindowStatePath();
    EXPECT_TRUE(m_form->close());  // no current file: no question
    EXPECT_TRUE(m_asked.empty());
    EXPECT_TRUE(QFileInfo::exists(ini));
    ASSERT_TRUE(QFile::remove(ini));

    m_form->show();
    const QString current = settingsFolder() + QStringLiteral("/run.ini");
    m_picks = {current};
    trigger(Ctl::SaveAs1);
    const QByteArray saved = readAll(current);
    m_form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("999"));
    m_answers = {MsgResult::No};
    EXPECT_TRUE(m_form->close());
    EXPECT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(readAll(current), saved);
    EXPECT_TRUE(QFileInfo::exists(ini));
}

}  // namespace
