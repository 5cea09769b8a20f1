// varsolo-cli against the stand-in: the platform listing, the import, and run and positions
// with the chart and system as their data source. The program runs as a child on the private
// bus, as a user would start it.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "LinkFixture.h"

namespace {

// Exit status, standard output and standard error of one program run; the status stays -1 unless a
// run fills it.
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
    // The text up to the first newline, which the tests compare with the expected error message.
    QByteArray firstErrorLine() const { return err.left(err.indexOf('\n')); }
};

class CliPlatformTest : public LinkFixture {
  protected:
    // Runs the program with the fixture's bus environment so it reaches the same private bus.
    // LC_ALL=C fixes the locale for number formatting. The source directory as working directory
    // lets relative paths such as "samples/static-coin-flip.ini" resolve.
    CliRun cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = m_bus.environment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QStringLiteral(VARSOLO_SOURCE_DIR));
        p.start(QStringLiteral(VARSOLO_BINARY_DIR "/varsolo-cli"), args);
        // Waits up to 60 seconds; on a timeout the expectation fails but whatever the process
        // produced is still returned.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    // Three --set options that select the platform as data source and name the chart and the
    // system text.
    static QStringList chartSource(const char* chart, const char* system) {
        return {"--set", "DataSource_Corvantis=T",
                "--set", QStringLiteral("DataSource_Corvantis_Chart=%1").arg(chart),
                "--set", QStringLiteral("DataSource_Corvantis_System=%1").arg(system)};
    }
    static QByteArray readAll(const QString& path) {
        QFile f(path);
        // Returns "<unreadable>" when the file cannot be opened, so a missing file cannot match an
        // expected empty file such as the one from "[6] Flat".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
};

TEST_F(CliPlatformTest, PlatformListsChartsWithTheirSystemTexts) {
    CliRun r = cli({"platform"});
    // Without the platform, the program exits with 2 and a message.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.firstErrorLine(), "Cannot obtain data when Corvantis is not running");

    startStandin();
    r = cli({"platform"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Each chart is followed by its systems indented with their index; the NQ Daily system is
    // itself named "[0] Trend" and so is listed as "[0] [0] Trend".
    EXPECT_EQ(r.out,
              "ES 5 min\n  [0] Trend\n  [1] Breakout\n  [2] Trend\n  [3] Broken\n  [4] Single\n"
              "  [5] No Stats\n  [6] Flat\nEmpty Chart\nNQ Daily\n  [0] [0] Trend\n");
    // An extra argument is a usage error with status 1.
    EXPECT_EQ(cli({"platform", "extra"}).status, 1);
}

struct ImportCase {
    const char* chart;
    const char* system;
    int status;
    const char* firstErrorLine;
    const char* file;  // the output file afterwards
};

TEST_F(CliPlatformTest, ImportWritesThePositionsOrSaysWhyNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("out.txt");
    const char* before = "1\r\n2\r\n";
    // Rewrites the known content before each run, so an unchanged file afterwards proves that a
    // failed import wrote nothing.
    auto reset = [&] {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    };

    reset();
    CliRun r = cli({"import", "ES 5 min", "[0] Trend", target});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.firstErrorLine(), "Cannot obtain data when Corvantis is not running");
    EXPECT_EQ(readAll(target), before);

    startStandin();
    const ImportCase cases[] = {
        {"ES 5 min", "[0] Trend", 0, "", "125.5\r\n-80\r\n40\r\n"},
        {"ES 5 min", "Breakout", 0, "", "-12.5\r\n60\r\n17.25\r\n"},
        {"ES 5 min", "[6] Flat", 0, "", ""},
        {"ES 5 min", "[3] Broken", 2, "Errors encountered while reading chart system data", before},
        {"ES 5 min", "[5] No Stats", 2, "Errors encountered while reading chart system data",
         before},
        {"DAX 1 min", "[0] Trend", 2, "Errors encountered while reading chart system data", before},
    };
    for (const ImportCase& c : cases) {
        reset();
        r = cli({"import", c.chart, c.system, target});
        EXPECT_EQ(r.status, c.status) << c.system << r.err.toStdString();
        EXPECT_EQ(r.firstErrorLine(), c.firstErrorLine) << c.system;
        EXPECT_EQ(readAll(target), c.file) << c.system;
    }
    // A file that cannot be written.
    r = cli({"import", "ES 5 min", "[0] Trend", dir.path()});
    // A directory given as the target cannot be opened for writing, which fails with status 2.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.firstErrorLine(), "Errors encountered while writing position data");
    // A missing target argument is a usage error with status 1.
    EXPECT_EQ(cli({"import", "ES 5 min", "[0] Trend"}).status, 1);
}

TEST_F(CliPlatformTest, RunAndPositionsTakeTheChartAndSystem) {
    startStandin();
    const QString settings = QStringLiteral("samples/static-coin-flip.ini");
    CliRun r = cli(QStringList{"positions", settings} + chartSource("ES 5 min", "[0] Trend"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Here the same three positions come out in ascending order, unlike the platform order written
    // by import.
    EXPECT_EQ(r.out, "-80\r\n40\r\n125.5\r\n");

    // "--json -" writes the JSON result to standard output. Trials=20 keeps the run short, and
    // "[2] Trend" supplies 61 days and the positions 10 and -20, reported as -20 and 10.
    r = cli(QStringList{"run", settings, "--set", "Trials=20", "--json", "-"} +
            chartSource("ES 5 min", "[2] Trend"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json.value("sourceDays").toDouble(), 61);
    EXPECT_EQ(json.value("positions").toVariant().toList(), QVariantList({-20.0, 10.0}));

    // A system whose positions arrive as a single number makes run fail with status 2.
    r = cli(QStringList{"run", settings} + chartSource("ES 5 min", "[4] Single"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.firstErrorLine(), "Error encountered while obtaining data from Corvantis");

    // Ending the platform process makes the next positions call fail with status 2, even though
    // the system text is empty.
    m_standin.end();
    r = cli(QStringList{"positions", settings} + chartSource("ES 5 min", ""));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.firstErrorLine(), "Cannot obtain data when Corvantis is not running");
}

}  // namespace
