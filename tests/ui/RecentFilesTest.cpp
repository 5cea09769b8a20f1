// File > "Recent Files": newest first, each once, at most eight; kept in "Startup.ini" after
// the older keys; a file that is gone leaves the list with a note, one that exists opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <memory>

#include "WindowTestFixture.h"
#include "settings/ControlNames.h"
#include "ui/commands/FilePickers.h"
#include "ui/commands/RecentFiles.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"

namespace {

// Builds the expected list the way the test builds its paths, with "/s/" put in front of each
// name.
QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list) out.append(QStringLiteral("/s/") + QLatin1String(n));
    return out;
}

// Trace: adding a to j newest first leaves j i h g f e d c, because a and b fall off at eight.
// Adding c again moves it to the front without a second copy, giving c j i h g f e d.
TEST(RecentFilesList, NewestFirstEachOnceAtMostEight) {
    QMenu file;
    TRecentFiles recent(&file, nullptr);
    // With no files yet, the submenu's own action is disabled.
    EXPECT_FALSE(recent.menu()->menuAction()->isEnabled());
    for (const char* n : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        recent.add(QStringLiteral("/s/") + QLatin1String(n));
    recent.add(QStringLiteral("/s/c"));
    EXPECT_EQ(recent.files(), names({"c", "j", "i", "h", "g", "f", "e", "d"}));
    // The menu text doubles the ampersand so it shows as text rather than a mnemonic. Each item
    // gets "&N " in front, so its digit becomes the accelerator.
    recent.add(QStringLiteral("/s/R&D.ini"));
    const QList<QAction*> items = recent.menu()->actions();
    // The list had eight entries before this add and stays at eight, so Maximum is eight.
    ASSERT_EQ(items.size(), TRecentFiles::Maximum);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 /s/R&&D.ini"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&2 /s/c"));
    EXPECT_TRUE(recent.menu()->menuAction()->isEnabled());
}

class RecentFilesTest : public TWindowTest {
  protected:
    // Dialogs raised while files are saved and opened are answered Yes.
    RecentFilesTest() { m_answer = m_noticeAnswer = MsgResult::Yes; }

    QString path(const char* name) const { return m_docs.path() + QLatin1Char('/') + name; }

    // The file dialog is replaced by a runner that returns target without showing anything. The
    // assertion then confirms that Save As took that file.
    static void saveAs(TMonteCarloForm& form, const QString& target) {
        form.filePickers()->setFileDialogRunner([target](QFileDialog&) { return target; });
        form.menuItem(Ctl::SaveAs1)->trigger();
        ASSERT_EQ(form.CurrentSettingFile(), target);
    }
};

// Trace of the saves: a, then b a, then c b a, then a c b. Saving a again moves it up from last
// place. The form lives only inside the braces, so closing and destroying it happens before the
// ini file is read.
TEST_F(RecentFilesTest, SavedAndOpenedFilesRoundTripThroughStartupIni) {
    {
        auto form = std::make_unique<TMonteCarloForm>();
        form->show();
        saveAs(*form, path("a.ini"));
        saveAs(*form, path("b.ini"));
        saveAs(*form, path("c.ini"));
        saveAs(*form, path("a.ini"));
        form->close();
    }
    QFile ini(TMonteCarloForm::WindowStatePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    // The added keys come after those older readers know.
    EXPECT_GT(text.indexOf("Recent_File1="), text.indexOf("Chart_Legend="));
    // The third entry is b, written with a CRLF line ending.
    EXPECT_TRUE(text.contains(("Recent_File3=" + path("b.ini") + "\r\n").toLocal8Bit()));

    // A new form reads the list back from the ini file but opens none of its files.
    TMonteCarloForm form;
    const QStringList expected = {path("a.ini"), path("c.ini"), path("b.ini")};
    EXPECT_EQ(form.recentFiles()->files(), expected);
    EXPECT_TRUE(form.CurrentSettingFile().isEmpty());

    // A file that is gone: dropped, with a note, and nothing opened.
    ASSERT_TRUE(QFile::remove(path("c.ini")));
    // Item 1 is c, the second entry.
    form.recentFiles()->menu()->actions()[1]->trigger();
    EXPECT_EQ(form.recentFiles()->files(), QStringList({path("a.ini"), path("b.ini")}));
    EXPECT_TRUE(form.statusBar()->currentMessage().contains(path("c.ini")));
    EXPECT_TRUE(form.CurrentSettingFile().isEmpty());

    // One that exists opens and moves to the front.
    form.recentFiles()->menu()->actions()[1]->trigger();
    // With c dropped, item 1 is now b. Opening it moves it ahead of a.
    EXPECT_EQ(form.CurrentSettingFile(), path("b.ini"));
    EXPECT_EQ(form.recentFiles()->files(), QStringList({path("b.ini"), path("a.ini")}));
}

}  // namespace
