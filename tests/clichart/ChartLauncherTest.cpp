// varsolo-cli chart through its separate program: found beside varsolo-cli or in the installed
// helper folder, run with the same arguments (its output and exit status are the command's),
// a missing or broken program reported with a clear message, and varsolo-cli itself starting
// without the window's libraries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

#include "ChartLauncher.h"

namespace {

// Path of the built CLI binary; the tests run it as a separate process.
const QString kCli = QStringLiteral(VARSOLO_BINARY_DIR "/varsolo-cli");

struct TProcessResult {
    // These defaults stay in place when the process does not finish within the timeout, so the
    // status and code checks then fail.
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    std::string out;
    std::string err;
    // Everything up to the first newline; when there is none, find returns npos and the whole of
    // err is returned.
    std::string firstErrorLine() const { return err.substr(0, err.find('\n')); }
};

TProcessResult runProcess(
    const QString& program, const QStringList& args,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    // Started in the source tree so the relative sample paths resolve.
    p.setWorkingDirectory(QStringLiteral(VARSOLO_SOURCE_DIR));
    p.start(program, args);
    TProcessResult r;
    // On a timeout the output is never read and the default result is returned.
    if (!p.waitForFinished(60000)) return r;
    r.status = p.exitStatus();
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// Creates the parent folders, fails on a short write, and leaves the file with owner read and
// write, plus execute only when asked.
bool writeFile(const QString& path, const QByteArray& bytes, bool executable) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    return f.setPermissions(p);
}

TEST(ChartLauncher, FindsItsProgramBesideItselfElseInTheHelperFolder) {
    enum class Found { None, Beside, Installed };
    struct Case {
        const char* label;
        int beside;     // 0 nothing, 1 executable file, 2 plain file, 3 folder
        int installed;  // the same
        Found found;
    };
    // Beside the CLI is tried first and the helper folder second. A plain file or a folder at
    // either place is skipped, and when neither place holds an executable file the answer is an
    // empty string.
    const Case cases[] = {
        {"neither", 0, 0, Found::None},
        {"installed only", 0, 1, Found::Installed},
        {"both: the build tree's wins", 1, 1, Found::Beside},
        {"beside not executable", 2, 1, Found::Installed},
        {"a folder of that name beside", 3, 1, Found::Installed},
        {"nothing executable", 2, 3, Found::None},
    };
    for (const Case& c : cases) {
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        // The candidates come from the bin path alone and are computed before anything exists at
        // either place.
        const QStringList places = TChartLauncher::candidates(bin);
        ASSERT_EQ(places.size(), 2);
        EXPECT_EQ(places.at(0), bin + QStringLiteral("/varsolo-chart"));
        EXPECT_EQ(places.at(1), prefix.filePath(QStringLiteral("libexec/varsolo/varsolo-chart")));
        const int kinds[] = {c.beside, c.installed};
        for (int i = 0; i < 2; ++i) {
            // Kind 3 makes a folder at the place, kinds 1 and 2 write a small shell script
            // (executable only for 1), and kind 0 leaves the place empty.
            const bool made = kinds[i] == 3 ? QDir().mkpath(places.at(i))
                              : kinds[i] != 0
                                  ? writeFile(places.at(i), "#!/bin/sh\n", kinds[i] == 1)
                                  : true;
            ASSERT_TRUE(made) << c.label;
        }
        const QString expected = c.found == Found::None     ? QString()
                                 : c.found == Found::Beside ? places.at(0)
                                                            : places.at(1);
        EXPECT_EQ(TChartLauncher::findProgram(bin), expected) << c.label;
    }
}

TEST(ChartLauncher, TheCommandEndsAsTheChartProgramEnds) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString png = out.filePath(QStringLiteral("equity.png"));
    struct Case {
        QStringList args;
        int code;
        std::string out;
        const char* firstErrorLine;
    };
    // The chart program's exit code and stdout become the CLI's own, whether it succeeds (0), has
    // a usage error (1) or has a run refused by its checks (2).
    const Case cases[] = {
        {{"--chart", "Equity", "--out", png}, 0, png.toStdString() + "\n", ""},
        {{"--out", png}, 1, "", "varsolo-cli chart: --chart NAME is needed"},
        {{"--chart", "Equity", "--out", png, "--set", "Trades=0"},
         2,
         "",
         "Positions Per Trial must be greater than zero"},
    };
    for (const Case& c : cases) {
        const TProcessResult r =
            runProcess(kCli, QStringList{"chart", "samples/static-coin-flip.ini"} + c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, QProcess::NormalExit) << label;
        EXPECT_EQ(r.code, c.code) << label << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << label;
        // Qt may warn about the environment before the command's own line.
        EXPECT_NE(r.err.find(c.firstErrorLine), std::string::npos) << label << "\n" << r.err;
    }
    // The file written by the first, successful case is still a PNG after the failing cases reuse
    // its path.
    QFile written(png);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(4), QByteArray("\x89PNG"));
}

TEST(ChartLauncher, AMissingOrBrokenChartProgramIsReportedNotFatal) {
    struct Case {
        const char* label;
        QByteArray program;  // the file put beside the copy of varsolo-cli; "" for none
        const char* firstErrorLine;
    };
    const Case cases[] = {
        {"missing", "",
         "varsolo-cli chart: the chart program is not installed: neither \"@/bin/varsolo-chart\" "
         "nor \"@/libexec/varsolo/varsolo-chart\" is there (it is built and installed with the "
         "window program)"},
        {"not a program", "not a program\n",
         "varsolo-cli chart: cannot start the chart program \"@/bin/varsolo-chart\": Exec format "
         "error"},
    };
    for (const Case& c : cases) {
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        const QString cli = bin + QStringLiteral("/varsolo-cli");
        // A copy of the CLI in a fresh bin folder looks for its chart program under that temporary
        // prefix alone.
        ASSERT_TRUE(QFile::copy(kCli, cli));
        ASSERT_TRUE(c.program.isEmpty() ||
                    writeFile(bin + QStringLiteral("/varsolo-chart"), c.program, true));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL=C keeps the system's error text, such as "Exec format error", in English so it
        // can be compared exactly.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        const TProcessResult r =
            runProcess(cli,
                       {"chart", "samples/static-coin-flip.ini", "--chart", "Equity", "--out",
                        prefix.filePath(QStringLiteral("x.png"))},
                       env);
        EXPECT_EQ(r.status, QProcess::NormalExit) << c.label;
        EXPECT_EQ(r.code, 1) << c.label;
        EXPECT_TRUE(r.out.empty()) << c.label;
        // The messages name canonical paths, so the temporary prefix is canonicalised before it
        // replaces each '@'.
        const QString where = QFileInfo(prefix.path()).canonicalFilePath();
        const std::string expected =
            QString::fromLatin1(c.firstErrorLine).replace('@', where).toStdString();
        EXPECT_EQ(r.firstErrorLine(), expected) << c.label;
        // A chart program that is missing or cannot start leaves no output file behind.
        EXPECT_FALSE(QFile::exists(prefix.filePath(QStringLiteral("x.png")))) << c.label;
    }
}

// The libraries the loader brings into `varsolo-cli run --help`: Qt Core and Qt D-Bus (the
// running platform can be a run's data source), none of the window's.
TEST(ChartLauncher, TheOtherCommandsStartWithoutTheWindowsLibraries) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LD_DEBUG=libs makes the glibc loader log each library it initialises on stderr as "calling
    // init: PATH".
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    const TProcessResult r = runProcess(kCli, {"run", "--help"}, env);
    ASSERT_EQ(r.code, 0) << r.err;
    static const QRegularExpression init(QStringLiteral("calling init: (\\S+)"));
    QStringList qtLibraries;
    int loaded = 0;
    for (auto it = init.globalMatch(QString::fromStdString(r.err)); it.hasNext();) {
        const QString name = QFileInfo(it.next().captured(1)).fileName();
        ++loaded;
        // The plotting, GIF and X11 libraries are the window's and must not be loaded.
        EXPECT_FALSE(name.contains(QLatin1String("QCustomPlot")) ||
                     name.startsWith(QLatin1String("libgif")) ||
                     name.startsWith(QLatin1String("libX11")))
            << name.toStdString();
        // section('.', 0, 0) reduces a name such as "libQt6Core.so.6" to "libQt6Core".
        if (name.startsWith(QLatin1String("libQt6"))) qtLibraries.append(name.section('.', 0, 0));
    }
    // Without any loader trace the loop would pass without checking anything, so at least one
    // library has to be seen.
    EXPECT_GT(loaded, 0) << "no loader trace: " << r.err;
    qtLibraries.sort();
    // After sorting, the Qt libraries have to be exactly Core and D-Bus.
    EXPECT_EQ(qtLibraries, (QStringList{"libQt6Core", "libQt6DBus"}));
}

}  // namespace
