/*
 * Tests the folder and file helpers against real temporary folders: building paths under program
 * and data folders, asking before creating a folder or overwriting a file, numbered timestamped
 * names, and counting and copying trees. No message box is ever shown. ScriptedAnswers installs a
 * responder on TAVMessageDlgForm that records each question's text, kind and buttons and returns
 * the scripted answers in order, and it removes the responder when its scope ends. WriteFile,
 * ReadFile and Snapshot build trees and compare them byte for byte. MakeSampleTree gives the fixed
 * five-file tree that the counting and copying tests rely on.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/support/DirectoryControl.h"
#include "ui/support/GeneralUtilities.h"

namespace {

// Answers every question with the next of the given answers and records the questions.
struct ScriptedAnswers {
    // The lambda captures this, so the responder writes into this object's members for as long as
    // it is installed. A question beyond the script adds a test failure and answers Cancel instead
    // of reading past the vector, so ScriptedAnswers({}) is how a test asserts that nothing is
    // asked.
    explicit ScriptedAnswers(std::vector<MessageResult> answers) : m_answers(std::move(answers)) {
        TAVMessageDlgForm::setTestResponder([this](TAVMessageDlgForm& dlg) {
            questions.push_back(dlg.Text());
            kinds.push_back(dlg.Kind());
            buttons.push_back(dlg.Buttons());
            if (m_next >= m_answers.size()) {
                ADD_FAILURE() << "unexpected question: " << dlg.Text().toStdString();
                return MsgResult::Cancel;
            }
            return m_answers[m_next++];
        });
    }
    // Installing an empty function removes the responder, so a dialog shown after this scope ends
    // cannot call into a destroyed object; each test closes one scope before it builds the next.
    ~ScriptedAnswers() { TAVMessageDlgForm::setTestResponder({}); }
    std::vector<QString> questions;
    std::vector<MessageKind> kinds;
    std::vector<MessageButtons> buttons;

  private:
    std::vector<MessageResult> m_answers;
    // Index of the next scripted answer, which also equals the number of questions answered from
    // the script.
    size_t m_next = 0;
};

// Parent folders are made first, so nested sample paths need no separate mkpath. A failed ASSERT
// here returns only from this helper, not from the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // An unreadable or absent file reads as the marker "<missing>", so comparisons against real
    // contents, including empty ones, fail visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Relative path of every file and folder under root, with each file's contents.
std::map<QString, QByteArray> Snapshot(const QString& root) {
    // std::map keeps its keys sorted, so two snapshots compare equal with == whatever order the
    // folders were listed in.
    std::map<QString, QByteArray> entries;
    const QDir base(root);
    std::function<void(const QString&)> walk = [&](const QString& folder) {
        // Hidden and System bring in files such as .hidden, and NoDotAndDotDot keeps the walk from
        // recursing into "." and "..".
        for (const QFileInfo& info : QDir(folder).entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // Keys are relative to root, for example root/Level1/one.txt becomes "Level1/one.txt",
            // so trees in different places can be compared.
            const QString relative = base.relativeFilePath(info.filePath());
            if (info.isDir()) {
                // A folder is keyed with a trailing "/" and an empty value, so an empty folder
                // such as "Empty/" still shows up and never collides with a file of the same name.
                entries[relative + QLatin1Char('/')] = QByteArray();
                walk(info.filePath());
            } else {
                entries[relative] = ReadFile(info.filePath());
            }
        }
    };
    walk(root);
    return entries;
}

// A two-level tree with a hidden file and an empty folder: 5 files.
void MakeSampleTree(const QString& root) {
    // Files: top.txt, .hidden, Level1/one.txt, Level1/Level2/two.txt and three.txt make 5 in all,
    // 3 of them under Level1.
    WriteFile(root + "/top.txt", "top");
    WriteFile(root + "/.hidden", "hidden");
    WriteFile(root + "/Level1/one.txt", "one");
    WriteFile(root + "/Level1/Level2/two.txt", "two");
    WriteFile(root + "/Level1/Level2/three.txt", "three");
    // WriteFile only makes the parents of files, so the empty folder needs its own mkpath.
    QDir().mkpath(root + "/Empty");
}

TEST(DirectoryControl, JoinsPathsUnderProgramAndDataFolders) {
    TDirectoryControl control(QStringLiteral("/opt/varsolo"), QStringLiteral("/home/u/Documents"));
    // Control passes through here: documents folder plus sub-path gives the data folder, and
    // BuildPath joins parts onto either base.
    EXPECT_EQ(control.DataFolder(), QString()) << "no data folder before a sub-path is set";
    // A sub-path of only spaces counts as no sub-path.
    control.SetDataSubPath(QStringLiteral("   "));
    EXPECT_EQ(control.DataFolder(), QString());
    control.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    const QString data = QStringLiteral("/home/u/Documents/Ardenvale/Varsolo");
    EXPECT_EQ(control.DataFolder(), data);

    struct Row {
        int base;
        QStringList parts;
        QString expected;
    };
    // Parts are joined with a single "/": no parts gives the base itself, "sub/" does not double
    // the slash, and an unrecognised base (5) contributes an empty base, so {"x"} becomes "/x".
    const Row rows[] = {
        {TDirectoryControl::DataBase, {}, data},
        {TDirectoryControl::DataBase, {"Startup.ini"}, data + "/Startup.ini"},
        {TDirectoryControl::DataBase, {"Settings", "a.txt"}, data + "/Settings/a.txt"},
        {TDirectoryControl::ProgramBase, {"Positions"}, "/opt/varsolo/Positions"},
        {TDirectoryControl::ProgramBase, {"sub/", "x"}, "/opt/varsolo/sub/x"},
        {5, {"x"}, "/x"},
    };
    for (const Row& row : rows) EXPECT_EQ(control.BuildPath(row.base, row.parts), row.expected);

    // Documents folder in the root, with its trailing "/", and a documents folder moved by a test.
    TDirectoryControl rooted(QStringLiteral("/"), QStringLiteral("/"));
    // Backslashes become "/", and the root "/" is not doubled: "/" plus "Ardenvale\Varsolo" gives
    // "/Ardenvale/Varsolo".
    rooted.SetDataSubPath(QStringLiteral("Ardenvale\\Varsolo"));
    EXPECT_EQ(rooted.DataFolder(), QStringLiteral("/Ardenvale/Varsolo"));
    EXPECT_EQ(rooted.BuildPath(TDirectoryControl::ProgramBase, {"Positions"}), "/Positions");
    // Changing the documents folder moves the data folder while the sub-path set earlier is kept.
    rooted.SetDocumentsFolder(QStringLiteral("/tmp/docs"));
    EXPECT_EQ(rooted.DataFolder(), QStringLiteral("/tmp/docs/Ardenvale/Varsolo"));

    // An empty documents folder falls back to the user's home folder.
    TDirectoryControl noDocuments(QStringLiteral("/opt/varsolo"), QString());
    noDocuments.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    EXPECT_EQ(noDocuments.DataFolder(), QDir::homePath() + "/Ardenvale/Varsolo");
}

TEST(GeneralUtilities, EnsureFolderAsksBeforeCreating) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    {
        // An existing folder is accepted without a question; the empty script would fail on any.
        ScriptedAnswers answers({});
        EXPECT_TRUE(EnsureFolder(temp.path(), nullptr));
        EXPECT_TRUE(answers.questions.empty());
    }
    const QString missing = temp.path() + "/a/b/c";
    {
        // Three levels are missing; answering No must leave even the first level uncreated.
        ScriptedAnswers answers({MsgResult::No});
        EXPECT_FALSE(EnsureFolder(missing, nullptr));
        EXPECT_FALSE(QFileInfo::exists(temp.path() + "/a"));
        ASSERT_EQ(answers.questions.size(), 1u);
        // The text is compared exactly, including the two spaces before "Create?".
        EXPECT_EQ(answers.questions[0], "The directory " + missing + " does not exist.  Create?");
        EXPECT_EQ(answers.kinds[0], MessageKind::Confirmation);
        EXPECT_EQ(answers.buttons[0], MsgButton::Yes | MsgButton::No);
    }
    {
        // One Yes creates all three missing levels at once.
        ScriptedAnswers answers({MsgResult::Yes});
        EXPECT_TRUE(EnsureFolder(missing, nullptr));
        EXPECT_TRUE(QFileInfo(missing).isDir());
    }
    {
        // A file stands where the folder should be: creating fails, and that is reported.
        WriteFile(temp.path() + "/plain", "x");
        // The answer is Yes, but a file sits at temp/plain, so the folder cannot be made and
        // EnsureFolder returns false.
        ScriptedAnswers answers({MsgResult::Yes});
        EXPECT_FALSE(EnsureFolder(temp.path() + "/plain/sub", nullptr));
    }
}

TEST(GeneralUtilities, ConfirmFileWriteAsksOnlyWhenItMust) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString existing = temp.path() + "/chart.png";
    WriteFile(existing, "old");
    {
        ScriptedAnswers answers({});
        // With the second argument false, an existing file is not questioned; with it true, a file
        // that does not exist is not questioned either.
        EXPECT_TRUE(ConfirmFileWrite(existing, false, nullptr));
        EXPECT_TRUE(ConfirmFileWrite(temp.path() + "/new.png", true, nullptr));
    }
    {
        // The two calls take the scripted answers in turn: No refuses the write, Yes allows it.
        ScriptedAnswers answers({MsgResult::No, MsgResult::Yes});
        EXPECT_FALSE(ConfirmFileWrite(existing, true, nullptr));
        EXPECT_TRUE(ConfirmFileWrite(existing, true, nullptr));
        ASSERT_EQ(answers.questions.size(), 2u);
        EXPECT_EQ(answers.questions[0], "The file " + existing + " already exists.  Overwrite?");
    }
    {
        ScriptedAnswers answers({MsgResult::No});
        // The overwrite check is off, yet the missing parent folder brings one question; answering
        // No makes the call return false.
        EXPECT_FALSE(ConfirmFileWrite(temp.path() + "/missing/out.png", false, nullptr));
        EXPECT_EQ(answers.questions.size(), 1u);
    }
    EXPECT_EQ(ReadFile(existing), "old") << "asking writes nothing";
}

TEST(GeneralUtilities, MakeTimestampedPathTakesTheFirstFreeCounter) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDateTime when(QDate(2024, 3, 15), QTime(14, 25, 30));
    const QString stem = temp.path() + "/sp_240315_142530_";
    // The stale value shows the output argument is replaced, not appended to.
    QString path = "stale";
    // The name is prefix_yymmdd_hhmmss_ plus a two-digit counter from 01: 2024-03-15 14:25:30
    // gives "sp_240315_142530_01.tmp".
    ASSERT_TRUE(MakeTimestampedPathAt(temp.path(), "sp", "tmp", when, path));
    EXPECT_EQ(path, stem + "01.tmp");
    ASSERT_TRUE(MakeTimestampedPathAt(temp.path() + "/", "sp", "", when, path));
    EXPECT_EQ(path, stem + "01") << "no extension, no dot; a trailing / is not doubled";

    // Counters 01 to 98 are taken, number 40 by a folder, so the only free name left is 99.
    for (int k = 1; k <= 98; ++k) {
        const QString name = stem + QStringLiteral("%1.tmp").arg(k, 2, 10, QLatin1Char('0'));
        if (k == 40)
            QDir().mkpath(name);  // a folder takes the name as well as a file does
        else
            WriteFile(name, "");
    }
    ASSERT_TRUE(MakeTimestampedPathAt(temp.path(), "sp", "tmp", when, path));
    EXPECT_EQ(path, stem + "99.tmp");
    WriteFile(stem + "99.tmp", "");
    // With 01 to 99 all taken there is no name to offer: the call fails and clears path.
    EXPECT_FALSE(MakeTimestampedPathAt(temp.path(), "sp", "tmp", when, path));
    EXPECT_TRUE(path.isEmpty());

    // The current time in the same form.
    ASSERT_TRUE(MakeTimestampedPath(temp.path(), "now", "dat", path));
    // The current time is not fixed, so only the shape of the name is checked: six digits, six
    // digits, counter 01.
    const QRegularExpression form(QRegularExpression::escape(temp.path()) +
                                  "/now_\\d{6}_\\d{6}_01\\.dat$");
    EXPECT_TRUE(form.match(path).hasMatch()) << path.toStdString();
}

TEST(GeneralUtilities, CountFilesCountsTheWholeTree) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    MakeSampleTree(temp.path() + "/tree");
    // Hidden files count and folders do not: 5 for the whole sample tree, 3 under Level1, 0 for an
    // empty or missing folder.
    EXPECT_EQ(CountFiles(temp.path() + "/tree"), 5);
    EXPECT_EQ(CountFiles(temp.path() + "/tree/Level1"), 3);
    EXPECT_EQ(CountFiles(temp.path() + "/tree/Empty"), 0);
    EXPECT_EQ(CountFiles(temp.path() + "/nothing"), 0);
}

TEST(GeneralUtilities, CopyFolderRecreatesTheTree) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString source = temp.path() + "/Positions";
    const QString target = temp.path() + "/Data/Ardenvale/Varsolo/Positions";
    MakeSampleTree(source);
    // The target already holds a stale top.txt and an extra file that the source lacks.
    WriteFile(target + "/top.txt", "stale");
    WriteFile(target + "/extra.txt", "kept");

    QLabel status;
    QProgressBar progress;
    bool overwriteAll = true, skipAll = false, stop = false;
    ScriptedAnswers answers({});  // overwriting all asks nothing
    // With overwriteAll set, top.txt is replaced without a question.
    CopyFolder(source, target, overwriteAll, skipAll, stop, &status, &progress, nullptr);

    auto expected = Snapshot(source);
    // Copying adds and replaces but never deletes, so extra.txt survives beside the source tree.
    expected["extra.txt"] = "kept";
    EXPECT_EQ(Snapshot(target), expected);
    // The progress bar's range is the source's file count, 5, and it ends full.
    EXPECT_EQ(progress.maximum(), 5);
    EXPECT_EQ(progress.value(), 5);
    EXPECT_TRUE(status.text().startsWith("Copying " + source + "/")) << status.text().toStdString();

    // A missing source copies nothing and creates nothing.
    CopyFolder(temp.path() + "/none", temp.path() + "/made", overwriteAll, skipAll, stop, nullptr,
               nullptr, nullptr);
    // A missing source must not even create the target folder.
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/made"));
}

TEST(GeneralUtilities, CopyQuestionsSetTheSharedFlags) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString source = temp.path() + "/src";
    const QString target = temp.path() + "/dst";
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        WriteFile(source + "/" + name, "new");
        WriteFile(target + "/" + name, "old");
    }
    struct Row {
        const char* what;
        MessageResult firstAnswer;
        int questions;  // questions asked in all
        int copied;     // files that got the new contents
        bool overwriteAll, skipAll, stop;
    };
    // YesToAll and NoToAll set their flag after the first question, so the other two files are
    // decided without asking; Abort, and Cancel from a closed dialog, set stop and end the copy;
    // plain Yes or No asks once per file, 3 times, and leaves every flag false.
    const Row rows[] = {
        {"Yes to all", MsgResult::YesToAll, 1, 3, true, false, false},
        {"No to all", MsgResult::NoToAll, 1, 0, false, true, false},
        {"Abort", MsgResult::Abort, 1, 0, false, false, true},
        {"closed without answer", MsgResult::Cancel, 1, 0, false, false, true},
        {"No each time", MsgResult::No, 3, 0, false, false, false},
        {"Yes each time", MsgResult::Yes, 3, 3, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            // Each row starts from the same three "old" targets, whatever the previous row copied.
            QFile::remove(target + "/" + name);
            WriteFile(target + "/" + name, "old");
        }
        // Three identical answers cover the rows that ask per file; the rows that stop after one
        // question leave two unused.
        ScriptedAnswers answers({row.firstAnswer, row.firstAnswer, row.firstAnswer});
        bool overwriteAll = false, skipAll = false, stop = false;
        CopyFolder(source, target, overwriteAll, skipAll, stop, nullptr, nullptr, nullptr);
        EXPECT_EQ(static_cast<int>(answers.questions.size()), row.questions);
        int copied = 0;
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            copied += ReadFile(target + "/" + name) == "new";
        EXPECT_EQ(copied, row.copied);
        EXPECT_EQ(overwriteAll, row.overwriteAll);
        EXPECT_EQ(skipAll, row.skipAll);
        EXPECT_EQ(stop, row.stop);
        ASSERT_FALSE(answers.questions.empty());
        EXPECT_TRUE(answers.questions[0].startsWith("The destation file " + target + "/"));
        EXPECT_TRUE(answers.questions[0].endsWith(".txt already exists. Overwrite?"));
        // The copy question offers all five buttons, unlike the Yes/No questions of EnsureFolder.
        EXPECT_EQ(answers.buttons[0], MsgButton::Yes | MsgButton::No | MsgButton::Abort |
                                          MsgButton::NoToAll | MsgButton::YesToAll);
    }
}

TEST(GeneralUtilities, CopyOneFileKeepsTheOldTargetWhenTheCopyFails) {
    // Reading this file fails at its first byte, whatever the rights of the test.
    const QString source = QStringLiteral("/proc/self/mem");
    if (!QFileInfo::exists(source)) GTEST_SKIP() << "no /proc";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString target = temp.path() + "/target.txt";
    WriteFile(target, "old");
    // overwriteAll is set so that no question is asked and the copy is attempted straight away.
    bool overwriteAll = true, skipAll = false, stop = false;
    CopyOneFile(source, target, overwriteAll, skipAll, stop, nullptr, nullptr, nullptr);
    EXPECT_EQ(ReadFile(target), "old");
    // Listing hidden files as well makes any leftover from the failed copy show up beside
    // target.txt.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.txt"})
        << "no temporary file is left behind";
}

TEST(GeneralUtilities, LoadIconResourceReadsTheMessageIcons) {
    for (const char* name :
         {"ICON_MTWARNING", "ICON_MTERROR", "ICON_MTINFORMATION", "ICON_MTCONFIRMATION"}) {
        const QIcon icon = LoadIconResource(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull()) << name;
        // Each icon must render at the requested 32 by 32 pixels.
        EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32)) << name;
    }
    // An unknown name yields a null icon instead of failing.
    EXPECT_TRUE(LoadIconResource(QStringLiteral("ICON_NOSUCH")).isNull());
}

}  // namespace
