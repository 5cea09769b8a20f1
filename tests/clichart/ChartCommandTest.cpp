// varsolo-cli chart: the chart picked by caption or name, written with the save rules of the
// window (format from the extension, else GIF with ".GIF" added), drawn exactly as the window
// draws the same run, usage and run errors with nothing left behind, and no display needed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <sstream>
#include <string>

#include "chart/ChartCommand.h"
#include "settings/ControlNames.h"
#include "settings/SettingFile.h"
#include "support/CliRun.h"
#include "support/RunWait.h"
#include "ui/charts/ChartPicture.h"
#include "ui/charts/ResultChart.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/SettingsPanel.h"

namespace {

// Only the chart command is reachable through this table.
const TCliCommand kCommands[] = {{"chart", &TChartCommand::execute, TChartCommand::Usage}};

TCliResult cli(const QStringList& args) { return runCli(kCommands, args); }

// Identifies the format from the file's first bytes rather than from its name, so a .jpg file can
// be shown to hold GIF data; "missing" means the file could not be opened.
const char* formatOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "missing";
    const QByteArray head = f.read(8);
    if (head.startsWith("BM")) return "BMP";
    if (head.startsWith("\x89PNG")) return "PNG";
    if (head.startsWith("GIF8")) return "GIF";
    return "?";
}

// Measures the footer font on a 1x1 image instead of a screen, which gives the height of the
// footer line added below every saved chart.
int footerLine() {
    const QImage probe(1, 1, QImage::Format_RGB32);
    return QFontMetrics(TChartPicture::footerFont(), &probe).height();
}

// Dark pixels in the band of rows [top, bottom) across the middle of the picture.
int darkPixelsAcrossTheMiddle(const QImage& image, int top, int bottom) {
    // Counts pixels with gray below 100 in the middle half of each row of the band.
    int dark = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

// The sample setting files name their positions files relative to the source tree.
class CliChartCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // m_out collects the written pictures, and m_docs stands in as the documents folder for
        // the window test.
        ASSERT_TRUE(m_out.isValid() && m_docs.isValid());
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(VARSOLO_SOURCE_DIR)));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString out(const char* name) const { return m_out.filePath(QLatin1String(name)); }
    QStringList outFiles() const {
        // Hidden files are listed too, so a stray temporary file left by a write would also be
        // counted.
        return QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden);
    }

    const QString m_coin = QStringLiteral("samples/static-coin-flip.ini");
    QTemporaryDir m_out;
    QTemporaryDir m_docs;

  private:
    QString m_previous;
};

TEST_F(CliChartCommand, WritesTheNamedChartWithTheSaveRules) {
    struct Case {
        QStringList args;
        const char* outName;
        const char* written;
        const char* format;
        QSize chart;
    };
    const QSize standard(TChartCommand::DefaultWidth, TChartCommand::DefaultHeight);
    // Charts are chosen by caption, by control name, or by caption in a different letter case. An
    // extension of .png or .BMP picks that format, no extension gives GIF with ".GIF" appended,
    // and .jpg gives GIF data under the name as given. The Equity Curves case needs its option
    // enabled to have curves to draw.
    const Case cases[] = {
        {{"--chart", "Equity"}, "eq.png", "eq.png", "PNG", standard},
        {{"--chart", "Chart_MaxDD_Dist"}, "dd", "dd.GIF", "GIF", standard},
        {{"--chart", "position data", "--size", "400x300"},
         "pos.BMP",
         "pos.BMP",
         "BMP",
         {400, 300}},
        {{"--chart", "Equity Curves", "--set", "Options_EquityCurves_Enabled=T", "--set",
          "Trials=30"},
         "curves.jpg",
         "curves.jpg",
         "GIF",
         standard},
    };
    const int line = footerLine();
    for (const Case& c : cases) {
        const TCliResult r = cli(QStringList{"chart", m_coin, "--out", out(c.outName)} + c.args);
        const std::string label = c.args.join(' ').toStdString();
        ASSERT_EQ(r.code, 0) << label << "\n" << r.err;
        // Stdout is exactly the written path and a newline, including the appended ".GIF".
        EXPECT_EQ(r.out, out(c.written).toStdString() + "\n") << label;
        EXPECT_STREQ(formatOf(out(c.written)), c.format) << label;
        const QImage picture(out(c.written));
        ASSERT_FALSE(picture.isNull()) << label;
        // The saved picture is the chart size plus one footer line in height.
        EXPECT_EQ(picture.size(), QSize(c.chart.width(), c.chart.height() + line)) << label;
    }
    // Exactly one file per case, with nothing extra left in the folder.
    EXPECT_EQ(outFiles().size(), std::size(cases));

    // The equity curves were drawn: more than the axes are on the chart.
    const QImage curves = QImage(out("curves.jpg"), "GIF").convertToFormat(QImage::Format_RGB32);
    int coloured = 0;
    for (int y = 0; y < curves.height(); ++y)
        for (int x = 0; x < curves.width(); ++x) {
            const QRgb p = curves.pixel(x, y);
            // A pixel counts as coloured when its channels differ, so grey and black pixels are
            // left out of the count.
            coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    EXPECT_GT(coloured, 2000);
}

TEST_F(CliChartCommand, DrawsTheRunExactlyAsTheWindowDoes) {
    // The CLI picture is written first at the default size so the window can be set to match it.
    ASSERT_EQ(cli({"chart", m_coin, "--chart", "Max Loss Runs", "--out", out("cli.png")}).code, 0);

    TDirectoryControl& dirs = TDirectoryControl::Instance();
    // The window's data folders are pointed into the test's temporary folder.
    dirs.SetDocumentsFolder(m_docs.path());
    dirs.SetDataSubPath(QStringLiteral("Ardenvale/Varsolo"));
    TMonteCarloForm form;
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(TSettingFile::LoadSettingFile(*form.settingsPanel(), m_coin));
    // The run has to finish before the chart can be drawn from its results.
    form.RunSimulation();
    waitForRun(form);
    TResultChart* chart = form.resultPages()->chart(Ctl::Chart_MaxLoseRun);
    // The chart's page is made current and fixed to the CLI's default size. processEvents applies
    // the resize, and the ASSERT confirms it took before rendering.
    form.resultPages()->setCurrentWidget(chart->parentWidget());
    chart->setFixedSize(TChartCommand::DefaultWidth, TChartCommand::DefaultHeight);
    QApplication::processEvents();
    ASSERT_EQ(chart->size(), QSize(TChartCommand::DefaultWidth, TChartCommand::DefaultHeight));

    // The window's chart is rendered with the same footer text the command uses, so the two
    // pictures have to be equal pixel for pixel.
    const QImage window = TChartPicture::RenderChartBitmap(*chart, TChartPicture::footerText());
    // Converted to RGB32 before the exact == comparison against the window's image.
    const QImage fromCli = QImage(out("cli.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(window.size(), fromCli.size());
    EXPECT_TRUE(window == fromCli);
}

TEST_F(CliChartCommand, TitleAndLegendAreShownOnlyWhenAsked) {
    const QStringList base = {"chart", m_coin, "--chart", "Max DD%", "--size", "600x400"};
    ASSERT_EQ(cli(base + QStringList{"--out", out("plain.png")}).code, 0);
    // The same chart is drawn once with --title and --legend and once without, with the options
    // given in mixed order.
    ASSERT_EQ(cli(base + QStringList{"--title", "--out", out("title.png"), "--legend"}).code, 0);
    const QImage plain(out("plain.png"));
    const QImage titled(out("title.png"));
    // The title sits across the middle of the top rows, where the plain chart has only grid.
    EXPECT_EQ(darkPixelsAcrossTheMiddle(plain, 0, 14), 0);
    EXPECT_GT(darkPixelsAcrossTheMiddle(titled, 0, 14), 20);
}

TEST_F(CliChartCommand, ErrorsNameTheProblemAndLeaveNoFile) {
    struct Case {
        QStringList args;
        int code;
        const char* firstErrorLine;  // exact, or the start when it ends with "..."
    };
    const QString png = out("x.png");
    // Exit code 1 is for usage errors, such as a missing --chart or --out, an unknown chart, a
    // --size outside 64 to 8000 or without a value, or a folder that does not exist. Exit code 2
    // is for a run refused by its checks, and exit code 3 is for a run that ends without results.
    const Case cases[] = {
        {{"--out", png}, 1, "varsolo-cli chart: --chart NAME is needed"},
        {{"--chart", "Equity"}, 1, "varsolo-cli chart: --out FILE is needed"},
        {{"--chart", "Settings", "--out", png},
         1,
         "varsolo-cli chart: no chart \"Settings\"; the charts are \"Equity\", \"Profit\", "
         "\"Max DD$\", \"Max DD%\", \"Equity Curves\", \"Equity Bands\", \"Max Win Runs\", "
         "\"Max Loss Runs\", "
         "\"Worst Equity\", \"Position Data\""},
        {{"--chart", "Equity", "--out", png, "--size", "754"},
         1,
         "varsolo-cli chart: --size must be WIDTHxHEIGHT, each 64 to 8000, not \"754\""},
        {{"--chart", "Equity", "--out", png, "--size", "20x400"},
         1,
         "varsolo-cli chart: --size ..."},
        {{"--chart", "Equity", "--out", png, "--size", "9000x400"},
         1,
         "varsolo-cli chart: --size ..."},
        {{"--chart", "Equity", "--out", png, "--size"},
         1,
         "varsolo-cli chart: --size needs a value"},
        {{"--chart", "Equity", "--out", out("no/such/x.png")},
         1,
         "varsolo-cli chart: cannot write \"..."},
        {{"--chart", "Equity", "--out", png, "--set", "Trades=0"},
         2,
         "Positions Per Trial must be greater than zero"},
        {{"--chart", "Equity", "--out", png, "--set", "StartingCapital=4000"},
         3,
         "Run ended without results: ..."},
    };
    for (const Case& c : cases) {
        const TCliResult r = cli(QStringList{"chart", m_coin} + c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_EQ(r.code, c.code) << label << "\n" << r.err;
        std::string expected = c.firstErrorLine;
        // A trailing "..." marks a prefix match, used where the rest of the message holds a path
        // or run detail; the size > 3 guard keeps a bare "..." from being stripped to nothing.
        if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
            expected.resize(expected.size() - 3);
            EXPECT_EQ(r.firstErrorLine().substr(0, expected.size()), expected) << label;
        } else {
            EXPECT_EQ(r.firstErrorLine(), expected) << label;
        }
        EXPECT_TRUE(r.out.empty()) << label;
        // Every failure has to leave the output folder empty, with no partial picture.
        EXPECT_TRUE(outFiles().isEmpty()) << label << ": " << outFiles().join(' ').toStdString();
    }
}

TEST_F(CliChartCommand, RunsWithoutADisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these variables leaves the real binary with no display to open and no forced
    // platform plugin.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    QProcess cliProcess;
    cliProcess.setProcessEnvironment(env);
    cliProcess.setWorkingDirectory(QStringLiteral(VARSOLO_SOURCE_DIR));
    // Runs the built binary as its own process, since this test process already has a GUI
    // application.
    cliProcess.start(QStringLiteral(VARSOLO_BINARY_DIR "/varsolo-cli"),
                     {"chart", m_coin, "--chart", "Profit", "--out", out("profit.gif")});
    ASSERT_TRUE(cliProcess.waitForFinished(60000));
    EXPECT_EQ(cliProcess.exitCode(), 0) << cliProcess.readAllStandardError().toStdString();
    EXPECT_STREQ(formatOf(out("profit.gif")), "GIF");

    // The help text has to show the chart command's usage line.
    cliProcess.start(QStringLiteral(VARSOLO_BINARY_DIR "/varsolo-cli"), {"--help"});
    ASSERT_TRUE(cliProcess.waitForFinished(60000));
    EXPECT_TRUE(cliProcess.readAllStandardOutput().contains(QByteArray("varsolo-cli chart ") +
                                                            TChartCommand::Usage));
}

}  // namespace
