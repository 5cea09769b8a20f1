// The main window, headless, and its files: "Startup.ini", the file pickers' folders, the import
// of a performance file and the sample folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "MonteCarloFormTest.h"
#include "settings/ControlNames.h"
#include "support/ControlNamePrint.h"
#include "support/PerformanceFileWriter.h"
#include "ui/commands/FilePickers.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/SamplePositions.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/SettingsPanel.h"

namespace {

TEST_F(MonteCarloFormTest, WindowStateRoundTripsThroughStartupIni) {
    const QString ini = TMonteCarloForm::WindowStatePath();
    {
        auto form = shownForm();
        EXPECT_EQ(form->pos(), QPoint(0, 0));  // no file yet
        form->move(17, 41);
        form->resize(780, 520);
        form->menuItem(Ctl::MI_ShowLegend)->trigger();
        form->close();
    }
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    EXPECT_TRUE(
        bytes.startsWith("Window_Left=17\r\nWindow_Top=41\r\nWindow_Width=780\r\n"
                         "Window_Height=520\r\nChart_Title=F\r\nChart_Legend=T\r\n"))
        << bytes.toStdString();
    {
        TMonteCarloForm form;
        EXPECT_EQ(form.pos(), QPoint(17, 41));
        EXPECT_EQ(form.size(), QSize(780, 520));
        EXPECT_FALSE(form.menuItem(Ctl::MI_Showtitle)->isChecked());
        EXPECT_TRUE(form.menuItem(Ctl::MI_ShowLegend)->isChecked());
    }
    // Bad numbers count as 0, which the minimum size turns into the minimum; a place off every
    // screen and a size beyond it are fitted to the screen; only "T" is true; keys are found
    // without regard to case and the first one wins.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "window_left=-5000\r\nWindow_Top=12\r\nWindow_Width=abc\r\nWindow_Height=100000\r\n"
        "Window_Left=99\r\nChart_Title=t\r\nCHART_LEGEND=T\r\n");
    file.close();
    TMonteCarloForm form;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form.pos(), QPoint(screen.left(), screen.top()));
    EXPECT_EQ(form.width(), form.minimumWidth());
    EXPECT_EQ(form.height(), std::max(screen.height(), form.minimumHeight()));
    EXPECT_FALSE(form.menuItem(Ctl::MI_Showtitle)->isChecked());
    EXPECT_TRUE(form.menuItem(Ctl::MI_ShowLegend)->isChecked());
}

TEST_F(MonteCarloFormTest, FilePickersStartInTheRightFolderWithTheOldName) {
    auto form = shownForm();
    struct Seen {
        QString title;
        QString folder;
        QStringList selected;
    } seen;
    QString answer;
    form->filePickers()->setFileDialogRunner([&](QFileDialog& dlg) {
        seen = {dlg.windowTitle(), dlg.directory().absolutePath(), dlg.selectedFiles()};
        return answer;
    });

    // A folder that is gone: the data folder's "Positions" with the old name filled in.
    form->settingsPanel()->setControlText(Ctl::Edit_PosFile, QStringLiteral("/gone/away/old.txt"));
    answer = QStringLiteral("/somewhere/new.txt");
    form->filePickers()->Button_BrowseFileClick();
    EXPECT_EQ(seen.title, QStringLiteral("Open Position Text File"));
    EXPECT_EQ(seen.folder, dataFolder() + QStringLiteral("/Positions"));
    ASSERT_EQ(seen.selected.size(), 1);
    EXPECT_TRUE(seen.selected[0].endsWith(QStringLiteral("/old.txt")));
    EXPECT_EQ(form->settingsPanel()->controlText(Ctl::Edit_PosFile), answer);

    // An existing folder is kept; a cancelled dialog changes nothing.
    form->settingsPanel()->setControlText(Ctl::Edit_SysPerformance, m_docs.path() + "/sys.vsp");
    answer.clear();
    form->filePickers()->Button_BrowsePerformanceClick();
    EXPECT_EQ(seen.title, QStringLiteral("Open System Performance File"));
    EXPECT_EQ(seen.folder, m_docs.path());
    EXPECT_EQ(form->settingsPanel()->controlText(Ctl::Edit_SysPerformance),
              m_docs.path() + "/sys.vsp");

    // No folder part: the data folder.
    form->settingsPanel()->setControlText(Ctl::Edit_SysPerformance, QStringLiteral("sys.vsp"));
    form->filePickers()->Button_BrowsePerformanceClick();
    EXPECT_EQ(seen.folder, dataFolder());
}

TEST_F(MonteCarloFormTest, ImportConvertsAPerformanceFileIntoAPositionsFile) {
    auto form = shownForm();
    TPerformanceFileWriter writer;
    writer.addClosedPositionTable(
        {{TPerformanceFileWriter::closed(100, 5), TPerformanceFileWriter::closed(-50, 5),
          TPerformanceFileWriter::closed(30, 0)}});
    const QString source = m_docs.path() + "/sys.perf";
    ASSERT_TRUE(writer.writeContainer(source));
    const QString target = m_docs.path() + "/out.txt";
    form->settingsPanel()->setControlText(Ctl::Edit_SysPerformance, source);

    struct Asked {
        QString title;
        QString folder;
        QFileDialog::AcceptMode mode;
    };
    std::vector<Asked> asked;
    QStringList answers;
    form->filePickers()->setFileDialogRunner([&](QFileDialog& dlg) {
        asked.push_back({dlg.windowTitle(), dlg.directory().absolutePath(), dlg.acceptMode()});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    QAction* import = form->menuItem(Ctl::ConvertCorvantisSystemPerformanceFile1);
    ASSERT_NE(import, nullptr);

    // Cancelling the second dialog writes nothing and says nothing.
    answers = {source};
    import->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Import System Performance File"));
    EXPECT_EQ(asked[0].folder, m_docs.path());
    EXPECT_EQ(asked[1].title, QStringLiteral("Save Position Data As"));
    EXPECT_EQ(asked[1].folder, dataFolder() + QStringLiteral("/Positions"));
    EXPECT_EQ(asked[1].mode, QFileDialog::AcceptSave);
    EXPECT_FALSE(QFile::exists(target));

    // Both answered: the closed positions, last first, net of commission; no message.
    answers = {source, target};
    import->trigger();
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("30\r\n-55\r\n95\r\n"));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(form->settingsPanel()->controlText(Ctl::Edit_SysPerformance), source);

    // A source that does not exist: the reading message, and the target is left alone.
    answers = {m_docs.path() + "/missing.perf", target};
    import->trigger();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("Errors encountered while reading system performance file"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Information);
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort);
    out.seek(0);
    EXPECT_EQ(out.readAll(), QByteArray("30\r\n-55\r\n95\r\n"));
}

TEST(SamplePositionsTest, CopiesTheWholeTreeOnceAtFirstStart) {
    QTemporaryDir program;
    QTemporaryDir docs;
    ASSERT_TRUE(program.isValid() && docs.isValid());
    const QString samples = program.path() + "/Positions";
    ASSERT_TRUE(QDir().mkpath(samples + "/nested/deeper"));
    for (const QString& f : {samples + "/a.txt", samples + "/nested/deeper/b.txt"}) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("12.5\r\n-3\r\n");
    }
    TDirectoryControl dirs(program.path(), docs.path());
    dirs.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    const QString copy = docs.path() + "/Ardenvale/Varsolo/Positions";

    EXPECT_TRUE(InstallSamplePositions(dirs));
    EXPECT_TRUE(QFile::exists(copy + "/a.txt"));
    QFile b(copy + "/nested/deeper/b.txt");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("12.5\r\n-3\r\n"));

    // A second start copies nothing, even after files were deleted from the copy.
    ASSERT_TRUE(QFile::remove(copy + "/a.txt"));
    EXPECT_FALSE(InstallSamplePositions(dirs));
    EXPECT_FALSE(QFile::exists(copy + "/a.txt"));

    // Without samples beside the program nothing happens.
    QTemporaryDir otherDocs;
    TDirectoryControl bare(otherDocs.path() + "/no-program", otherDocs.path());
    bare.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    EXPECT_FALSE(InstallSamplePositions(bare));
    EXPECT_FALSE(QFileInfo::exists(otherDocs.path() + "/Ardenvale/Varsolo/Positions"));
}

}  // namespace
