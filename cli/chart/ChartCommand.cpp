/*
 * Runs one simulation from the shared arguments and writes a single result chart to a picture
 * file. The arguments are checked first. Then a widget application is ensured, the result pages
 * are built, the named chart is found and the output file is opened, all before the run, so bad
 * input costs no simulation time. After a successful run the pages receive colours, titles,
 * legends and the outcome. The chart is then fixed to the requested size, drawn with the footer,
 * encoded and committed, and the written path is printed on out.
 */
#include "ChartCommand.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

#include "CliCommand.h"
#include "CliStartup.h"
#include "RunOutcomeReporter.h"
#include "SettingsArguments.h"
#include "common/SafeFile.h"
#include "lookandfeel/asXPThemeSupportTool.h"
#include "settings/ControlNames.h"
#include "settings/MapSettingsForm.h"
#include "settings/SettingsRun.h"
#include "ui/charts/ChartPicture.h"
#include "ui/charts/ResultChart.h"
#include "ui/window/ResultChartsPanel.h"

namespace {
constexpr TCliCommandText kCommand{
    "chart", TChartCommand::Usage,
    "Runs the simulation as \"run\" does and writes one result chart as a picture, drawn as the\n"
    "window draws it, with the footer line of saved charts. NAME is a result page's caption\n"
    "(\"Equity\", \"Max DD$\", \"Position Data\", ...) or its chart's name (Chart_MaxDD_Dist).\n"
    "FILE ending in .bmp, .png or .gif (any case) gets that format; any other name gets GIF\n"
    "data, and a name without extension gets \".GIF\" added. --size gives the chart's width\n"
    "and height in pixels (default 754x426; the footer adds one line below). --title and\n"
    "--legend show the chart's title and its legend (percentile charts only).\n"};
// Each side given with --size must lie from kMinSide to kMaxSide pixels.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8000;

// The window's own picture of the chart needs a widget application; one made here lives until
// the command ends and draws on the offscreen platform.
std::unique_ptr<QApplication> ensureApplication(QString& error) {
    // An existing widget application is reused and null is returned, so nothing is destroyed at
    // the end; a core application that is not a widget one cannot host the charts, so it is
    // refused.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) return nullptr;
    if (QCoreApplication::instance() != nullptr) {
        error = QStringLiteral("charts need a widget application");
        return nullptr;
    }
    // These are static because QApplication keeps using argc and argv for as long as it lives;
    // "-platform offscreen" lets it draw without a display.
    static int argc = 3;
    static char program[] = "varsolo-cli";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {program, platformOption, platform, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

bool parseSize(const QString& text, int& width, int& height) {
    // At most five digits per side keeps toInt within range; "800x600" gives 800 and 600, while
    // "40x600" matches the pattern but fails the range check.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return false;
    width = m.captured(1).toInt();
    height = m.captured(2).toInt();
    return width >= kMinSide && width <= kMaxSide && height >= kMinSide && height <= kMaxSide;
}

// The chart by its page's caption or its own name, ignoring letter case; "" lists them all.
TResultChart* findChart(const TResultChartsPanel& pages, const QString& name, QString& names) {
    for (int i = 0; i < pages.count(); ++i) {
        auto* chart = pages.widget(i)->findChild<TResultChart*>();
        // Pages without a result chart are skipped and never named in the list.
        if (chart == nullptr) continue;
        const QString caption = pages.tabText(i);
        if (caption.compare(name, Qt::CaseInsensitive) == 0 ||
            chart->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return chart;
        // Each page checked without a match is appended, so when none matches, names holds every
        // chart caption quoted and separated by commas for the error message.
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('"') + caption +
                 QLatin1Char('"');
    }
    return nullptr;
}
}  // namespace

int TChartCommand::execute(const QStringList& args, std::ostream& out, std::ostream& err) {
    const QString chartOption = QStringLiteral("--chart");
    const QString outOption = QStringLiteral("--out");
    const QString sizeOption = QStringLiteral("--size");
    const QStringList valueOptions = {chartOption, outOption, sizeOption};

    // --title and --legend take no value; the shared parser sees everything else.
    QStringList flags;
    const QStringList rest = TCliStartup::takeFlags(
        args, valueOptions, {QStringLiteral("--title"), QStringLiteral("--legend")}, flags);
    const bool showTitle = flags.contains(QLatin1String("--title"));
    const bool showLegend = flags.contains(QLatin1String("--legend"));
    TSettingsArguments arguments;
    TMapSettingsForm form;
    if (const auto exit =
            TCliStartup::start(kCommand, rest, valueOptions, out, err, arguments, form))
        return *exit;

    bool given = false;
    const QString chartName = arguments.option(chartOption, &given);
    if (!given) return TCliStartup::fail(kCommand, QStringLiteral("--chart NAME is needed"), err);
    const QString outFile = arguments.option(outOption, &given);
    // A path whose file-name part is empty, such as one ending in a separator, counts as no --out
    // at all.
    if (!given || QFileInfo(outFile).fileName().isEmpty())
        return TCliStartup::fail(kCommand, QStringLiteral("--out FILE is needed"), err);
    int width = DefaultWidth;
    int height = DefaultHeight;
    const QString size = arguments.option(sizeOption, &given);
    if (given && !parseSize(size, width, height)) {
        return TCliStartup::fail(kCommand,
                                 QStringLiteral("--size must be WIDTHxHEIGHT, each %1 to %2, not "
                                                "\"%3\"")
                                     .arg(kMinSide)
                                     .arg(kMaxSide)
                                     .arg(size),
                                 err);
    }

    QString error;
    const std::unique_ptr<QApplication> application = ensureApplication(error);
    // Only a set error means failure; a null application with no error means one already existed.
    if (!error.isEmpty()) return TCliStartup::fail(kCommand, error, err);
    auto* settingsPage = new QWidget;
    settingsPage->setObjectName(Ctl::TabSheet_Setup);
    TResultChartsPanel pages(settingsPage);
    QString names;
    TResultChart* chart = findChart(pages, chartName, names);
    if (chart == nullptr) {
        return TCliStartup::fail(
            kCommand, QStringLiteral("no chart \"%1\"; the charts are %2").arg(chartName, names),
            err);
    }

    // The file is opened before the run so that an unwritable name costs no simulation time.
    const TChartPicture::Target target =
        TChartPicture::resolveTarget(outFile, static_cast<int>(TChartPicture::Format::Gif));
    TSafeFile file(target.path);
    if (!file.open()) return TCliStartup::fail(kCommand, file.error(), err);

    TRunOutcome outcome = TSettingsRun::run(form);
    // Any status other than Done goes to TRunOutcomeReporter, which writes the message and picks
    // the exit status; the opened file is never committed on this path.
    if (outcome.status != TRunOutcome::Status::Done)
        return TRunOutcomeReporter::reportFailure(outcome, form, err);
    pages.ApplyChartColors(TasXPThemeSupportTool::Instance().ThemesInUse());
    pages.ApplyChartTitles(showTitle);
    pages.ApplyChartLegends(showLegend);
    pages.PublishRun(outcome);
    // Fixed, so that no layout of the hidden page changes the size before the picture is taken.
    chart->setFixedSize(width, height);

    QByteArray bytes;
    // The picture is taken after the size is fixed, so it is width by height plus the footer line
    // below.
    const QImage picture = TChartPicture::RenderChartBitmap(*chart, TChartPicture::footerText());
    if (!TChartPicture::encode(picture, target.format, bytes, &error))
        return TCliStartup::fail(kCommand, QStringLiteral("cannot draw the chart: ") + error, err);
    // The file is written only after encoding succeeds, and commit is reached only when the write
    // succeeded.
    if (!file.write(bytes) || !file.commit()) return TCliStartup::fail(kCommand, file.error(), err);
    // The printed path is the resolved one, which may carry an added ".GIF" extension.
    out << target.path.toLocal8Bit().constData() << '\n';
    out.flush();
    return CliExit::Done;
}
