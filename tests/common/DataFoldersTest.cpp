/*
 * Checks how TDataFolders, given a program folder, picks the Positions and Help folders. A name is
 * taken from beside the program when a folder of that name exists there, and otherwise from
 * share/varsolo under the parent prefix. Each case builds a fresh temporary prefix, makes the
 * listed folders and plain files, and compares both chosen paths. The last test feeds an unclean
 * program path and expects clean results.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "common/DataFolders.h"

namespace {

// A temporary prefix with bin/ as the program folder; folders and plain files are made under it
// by relative path.
struct Prefix {
    // Makes bin/ up front so every case has a program folder, even one that lists nothing beside
    // it.
    Prefix() { EXPECT_TRUE(dir.isValid() && QDir().mkpath(bin())); }
    QString bin() const { return dir.path() + "/bin"; }
    QString share() const { return dir.path() + "/share/varsolo"; }
    void folders(const QStringList& paths) const {
        for (const QString& p : paths) EXPECT_TRUE(QDir().mkpath(dir.path() + '/' + p));
    }
    void files(const QStringList& paths) const {
        for (const QString& p : paths) {
            QFile f(dir.path() + '/' + p);
            // Makes the parent folder first so a file can sit at a nested path such as
            // share/varsolo/Help; opening it for writing leaves an empty regular file.
            EXPECT_TRUE(QDir().mkpath(QFileInfo(f).path()) && f.open(QIODevice::WriteOnly));
        }
    }
    QTemporaryDir dir;
};

TEST(DataFolders, TakesEachFolderBesideTheProgramElseFromTheInstalledShare) {
    enum Where { Beside, Installed };
    struct Case {
        const char* name;
        QStringList folders;
        QStringList files;
        Where positions;
        Where help;
    };
    // In "found nowhere", folders exist only at wrong levels and share/varsolo/Help is a plain
    // file, so both answers fall back to the path beside the program.
    const Case cases[] = {
        {"build tree", {"bin/Positions", "bin/Help"}, {}, Beside, Beside},
        {"installed prefix",
         {"share/varsolo/Positions", "share/varsolo/Help"},
         {},
         Installed,
         Installed},
        {"beside wins",
         {"bin/Positions", "bin/Help", "share/varsolo/Positions", "share/varsolo/Help"},
         {},
         Beside,
         Beside},
        {"each on its own", {"bin/Help", "share/varsolo/Positions"}, {}, Installed, Beside},
        {"a file beside is no folder",
         {"share/varsolo/Positions", "share/varsolo/Help"},
         {"bin/Positions", "bin/Help"},
         Installed,
         Installed},
        {"found nowhere", {"share/Positions", "Help"}, {"share/varsolo/Help"}, Beside, Beside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new prefix for each case keeps one case's folders from deciding another's; the tree
        // goes away at the end of each pass.
        const Prefix prefix;
        prefix.folders(c.folders);
        prefix.files(c.files);
        const auto expected = [&](Where w, const char* name) {
            return (w == Beside ? prefix.bin() : prefix.share()) + '/' + name;
        };
        const TDataFolders folders(prefix.bin());
        EXPECT_EQ(folders.positionsFolder(), expected(c.positions, "Positions"));
        EXPECT_EQ(folders.helpFolder(), expected(c.help, "Help"));
    }
}

TEST(DataFolders, GivesCleanPathsForAnUncleanProgramFolder) {
    const Prefix prefix;
    prefix.folders({"share/varsolo/Help", "bin/Positions"});
    // The "/./" and trailing slash must vanish from both answers, and share/varsolo must still be
    // found one level above the cleaned bin folder.
    const TDataFolders folders(prefix.dir.path() + "/bin/./");
    EXPECT_EQ(folders.helpFolder(), prefix.share() + "/Help");
    EXPECT_EQ(folders.positionsFolder(), prefix.bin() + "/Positions");
}

}  // namespace
