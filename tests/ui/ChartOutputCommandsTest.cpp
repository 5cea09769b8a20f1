// Printing, copying and saving the chart in front, headless: the messages when no chart is in
// front, the save dialog's extension and format rules, the overwrite question, the footer line,
// the GIF palette, the clipboard, a one-page PDF, and a failed write that keeps the old file.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include "WindowTestFixture.h"
#include "settings/ControlNames.h"
#include "support/ControlNamePrint.h"
#include "support/RunWait.h"
#include "ui/charts/ChartPicture.h"
#include "ui/charts/GifEncoder.h"
#include "ui/charts/ResultChart.h"
#include "ui/commands/ChartOutputCommands.h"
#include "ui/commands/FilePickers.h"
#include "ui/dialogs/AVMessageDlgForm.h"
#include "ui/dialogs/PrinterSetupDialog.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/ResultChartsPanel.h"
#include "ui/window/SettingsPanel.h"

namespace {

// Each value is an index into the save dialog's name filter list, used by answerSaveDialog through
// nameFilters().value(entry); it must follow the dialog's Bmp, PNG, GIF order, or every case that
// picks by entry picks the wrong format.
enum Entry { Bmp = 0, Png = 1, Gif = 2 };  // the picture filter's entries, as the dialog lists them

// A file that cannot be opened gives a marker text rather than empty bytes, so a missing file
// never equals an expected content, and formatOf reports it as "?".
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// True only when the file opened and every byte was written; a short write counts as failure, so
// the ASSERT around it catches a partly seeded file.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The format the bytes are in, by their signature.
const char* formatOf(const QByteArray& bytes) {
    // Only the leading bytes are checked, so a file with a misleading extension still reports its
    // real format; anything else, including readAll's marker, gives "?".
    if (bytes.startsWith("BM")) return "BMP";
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return "PNG";
    if (bytes.startsWith("GIF8")) return "GIF";
    return "?";
}

// A GIF read back with giflib: its global colour table and one colour index per pixel.
struct DecodedGif {
    int width = 0;
    int height = 0;
    // The global colour map in file order, so table[indexes[i]] is the colour of pixel i.
    std::vector<QRgb> table;
    // Row-major, one entry per pixel of the first image's own width times height, which is not
    // taken from the screen size above.
    std::vector<int> indexes;
};

// Fills gif only on success; it fails when the file cannot be opened, cannot be read whole, holds
// other than exactly one image, or has no global colour map.
bool decodeGif(const QString& path, DecodedGif& gif) {
    int code = 0;
    GifFileType* file = DGifOpenFileName(QFile::encodeName(path).constData(), &code);
    if (file == nullptr) return false;
    // The tests look colours up only in the global table, so a GIF without one is rejected here
    // rather than read against an empty table.
    const bool ok = DGifSlurp(file) == GIF_OK && file->ImageCount == 1 && file->SColorMap;
    if (ok) {
        gif.width = file->SWidth;
        gif.height = file->SHeight;
        for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
            const GifColorType c = file->SColorMap->Colors[i];
            gif.table.push_back(qRgb(c.Red, c.Green, c.Blue));
        }
        const SavedImage& image = file->SavedImages[0];
        // For the ten-case strip below this is 10 by 1, giving ten indexes.
        const int n = image.ImageDesc.Width * image.ImageDesc.Height;
        for (int i = 0; i < n; ++i) gif.indexes.push_back(image.RasterBits[i]);
    }
    // The handle is closed whether or not the read succeeded; the close's error code is not
    // checked.
    DGifCloseFile(file, &code);
    return ok;
}

class ChartOutputTest : public TWindowTest {
  protected:
    // m_answer, which the tests change to steer the confirmation questions, starts at Yes, so an
    // overwrite goes ahead unless a test says No.
    ChartOutputTest() { m_answer = MsgResult::Yes; }
    void SetUp() override {
        TWindowTest::SetUp();
        // If the temporary folder could not be made, every output path below would point nowhere,
        // so the fixture stops at once.
        ASSERT_TRUE(m_out.isValid());
    }

    // The window after one small run, with the "Equity" page in front.
    std::unique_ptr<TMonteCarloForm> formWithRun() {
        auto form = std::make_unique<TMonteCarloForm>();
        form->show();
        QApplication::processEvents();
        // Forty trials of 25 trades keep the run short while still filling the result charts.
        form->settingsPanel()->setControlText(Ctl::Edit_Trials, QStringLiteral("40"));
        form->settingsPanel()->setControlText(Ctl::Edit_Trades, QStringLiteral("25"));
        form->RunSimulation();
        waitForRun(*form);
        // The commands act on the chart of the current page, and the chart's parent is the page,
        // so that widget is made current; processEvents lets the switch and layout settle before
        // pictures are compared with the screen.
        form->resultPages()->setCurrentWidget(equityChart(*form)->parentWidget());
        QApplication::processEvents();
        return form;
    }

    static TResultChart* equityChart(TMonteCarloForm& form) {
        return form.resultPages()->chart(Ctl::Chart_EquityDistribution);
    }

    // Answers the save dialog with name, in the output folder, and the given filter entry.
    void answerSaveDialog(TMonteCarloForm& form, const QString& name, int entry) {
        // Stands in for the real dialog: it records title, filters, preselected filter and accept
        // mode, then answers. An empty name means cancel and returns an empty path; otherwise the
        // entry is selected, so the code under test can read selectedNameFilter afterwards, and a
        // relative name is placed in the output folder while an absolute one is kept.
        form.filePickers()->setFileDialogRunner([this, name, entry](QFileDialog& dlg) {
            m_dialogs.push_back(
                {dlg.windowTitle(), dlg.nameFilters(), dlg.selectedNameFilter(), dlg.acceptMode()});
            if (name.isEmpty()) return QString();
            // value(entry) gives an empty filter for an index out of range rather than failing.
            dlg.selectNameFilter(dlg.nameFilters().value(entry));
            return name.startsWith(QLatin1Char('/')) ? name
                                                     : m_out.path() + QLatin1Char('/') + name;
        });
    }

    QStringList outFiles() const {
        // Hidden files are listed and sorted by name, so a leftover temporary file beside the
        // picture, even a dot-file, breaks the comparisons.
        return QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    struct SeenDialog {
        QString title;
        QStringList filters;
        QString selected;
        QFileDialog::AcceptMode mode;
    };

    QTemporaryDir m_out;
    std::vector<SeenDialog> m_dialogs;
};

TEST_F(ChartOutputTest, WithoutAChartInFrontEachCommandSaysSoAndDoesNothingElse) {
    auto form = formWithRun();
    answerSaveDialog(*form, QStringLiteral("never.gif"), Gif);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTabWidget* pages = form->resultPages();
    // The cases rely on index 0 being the setup page, which the ASSERT pins first.
    pages->setCurrentIndex(0);
    ASSERT_EQ(pages->currentWidget()->objectName(), QString(Ctl::TabSheet_Setup));

    struct Case {
        QLatin1String item;
        const char* message;
    };
    // Printing has its own wording for the settings page while copy and save use the active-page
    // text.
    const Case onSettings[] = {{Ctl::Print1, "No chart on setting page"},
                               {Ctl::Button_Print, "No chart on setting page"},
                               {Ctl::CopyChartToClipboard1, "No chart on active page"},
                               {Ctl::Button_Copy2Clipboard, "No chart on active page"},
                               {Ctl::SaveChartAs1, "No chart on active page"}};
    for (const Case& c : onSettings) {
        m_messages.clear();
        // The name is first tried as a push button; if it is not one, it is taken as a menu item,
        // so buttons and menu entries go through the same check.
        if (auto* b = qobject_cast<QPushButton*>(form->findChild<QWidget*>(c.item)))
            b->click();
        else
            form->menuItem(c.item)->trigger();
        // Each command must show exactly one information message with only an Abort button.
        ASSERT_EQ(m_messages.size(), 1u) << c.item;
        EXPECT_EQ(m_messages[0].text, QLatin1String(c.message)) << c.item;
        EXPECT_EQ(m_messages[0].kind, MessageKind::Information) << c.item;
        EXPECT_EQ(m_messages[0].buttons, MsgButton::Abort) << c.item;
    }

    // A page without a chart: printing says the page has none.
    pages->setCurrentIndex(pages->addTab(new QWidget, QStringLiteral("Empty")));
    m_messages.clear();
    form->menuItem(Ctl::Print1)->trigger();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("No chart on active page"));

    // After all the cases no save dialog was opened, no file written and the clipboard text kept,
    // so the message was the only effect.
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    // The chart of a page is its first chart child, in the order they were made.
    QWidget page;
    new QPushButton(&page);
    // Creation order decides: the button is skipped as not a chart, the first plot is returned and
    // the later one ignored; a null page gives null.
    auto* first = new QCustomPlot(&page);
    new QCustomPlot(&page);
    EXPECT_EQ(TChartOutputCommands::FindChartOnPage(&page), first);
    EXPECT_EQ(TChartOutputCommands::FindChartOnPage(nullptr), nullptr);
}

TEST_F(ChartOutputTest, SaveChartAsTakesFormatFromExtensionElseFromTheSelectedEntry) {
    auto form = formWithRun();
    struct Case {
        const char* typed;
        int entry;
        const char* written;
        const char* format;
    };
    // Each case is the name typed, the filter entry, the name on disk and the format. A known
    // picture extension wins over the entry in any letter case ("Result.Gif" with Bmp gives GIF);
    // no extension, or a bare dot, gets the entry's extension in upper case ("result." with Png
    // gives result.PNG); an unknown one such as ".jpg" or ".v2" stays in the name while the format
    // comes from the entry.
    const Case cases[] = {
        {"result", Gif, "result.GIF", "GIF"},     {"result.png", Gif, "result.png", "PNG"},
        {"result.jpg", Bmp, "result.jpg", "BMP"}, {"result", Bmp, "result.BMP", "BMP"},
        {"result", Png, "result.PNG", "PNG"},     {"Result.Gif", Bmp, "Result.Gif", "GIF"},
        {"result.", Png, "result.PNG", "PNG"},    {"chart.v2", Gif, "chart.v2", "GIF"},
    };
    for (const Case& c : cases) {
        // Emptying the folder before each case makes outFiles show only this save's result.
        for (const QString& f : outFiles()) QFile::remove(m_out.filePath(f));
        m_dialogs.clear();
        answerSaveDialog(*form, QLatin1String(c.typed), c.entry);
        form->menuItem(Ctl::SaveChartAs1)->trigger();

        ASSERT_EQ(m_dialogs.size(), 1u) << c.typed;
        EXPECT_EQ(m_dialogs[0].title, QStringLiteral("Save Chart As"));
        EXPECT_EQ(m_dialogs[0].filters,
                  QStringList({"Bitmap files (*.bmp)", "PNG files (*.PNG)", "GIF files (*.GIF)"}));
        // The recorded filter is read before the callback selects the entry, so GIF is the
        // preselection every time, whatever the previous case chose.
        EXPECT_EQ(m_dialogs[0].selected, QStringLiteral("GIF files (*.GIF)"));
        EXPECT_EQ(m_dialogs[0].mode, QFileDialog::AcceptSave);
        // Only the picture itself: no other name, no temporary file left beside it.
        EXPECT_EQ(outFiles(), QStringList{QLatin1String(c.written)}) << c.typed;
        EXPECT_STREQ(formatOf(readAll(m_out.filePath(QLatin1String(c.written)))), c.format)
            << c.typed;
    }
    // No message in any case, since each save went to an emptied folder and no overwrite question
    // arose.
    EXPECT_TRUE(m_messages.empty());

    // Cancelling the dialog writes nothing and says nothing.
    for (const QString& f : outFiles()) QFile::remove(m_out.filePath(f));
    // An empty name is the callback's cancel.
    answerSaveDialog(*form, QString(), Gif);
    form->menuItem(Ctl::SaveChartAs1)->trigger();
    EXPECT_TRUE(outFiles().isEmpty());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ChartOutputTest, OverwriteAndFolderQuestionsNameThePathAndNoKeepsEverything) {
    auto form = formWithRun();
    const QString existing = m_out.filePath(QStringLiteral("result.gif"));
    // Content that is no picture makes an overwrite visible as a change of format.
    ASSERT_TRUE(writeFile(existing, "old picture"));

    // The ".gif" extension wins over the Png entry.
    answerSaveDialog(*form, QStringLiteral("result.gif"), Png);
    m_answer = MsgResult::No;
    form->menuItem(Ctl::SaveChartAs1)->trigger();
    ASSERT_EQ(m_messages.size(), 1u);
    // The question holds the full path, with two spaces before "Overwrite?".
    EXPECT_EQ(m_messages[0].text, QStringLiteral("The file ") + existing +
                                      QStringLiteral(" already exists.  Overwrite?"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(m_messages[0].buttons, MsgButton::Yes | MsgButton::No);
    EXPECT_EQ(readAll(existing), QByteArray("old picture"));

    m_answer = MsgResult::Yes;
    form->menuItem(Ctl::SaveChartAs1)->trigger();
    // Yes replaces the file under its lower-case name and leaves no second file.
    EXPECT_STREQ(formatOf(readAll(existing)), "GIF");
    EXPECT_EQ(outFiles(), QStringList{"result.gif"});

    // A missing folder is offered for creation; No creates nothing.
    m_messages.clear();
    // Two levels are missing; the question names the deeper folder in full.
    const QString folder = m_out.filePath(QStringLiteral("new/deeper"));
    answerSaveDialog(*form, folder + QStringLiteral("/result"), Gif);
    m_answer = MsgResult::No;
    form->menuItem(Ctl::SaveChartAs1)->trigger();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("The directory ") + folder +
                                      QStringLiteral(" does not exist.  Create?"));
    // No creates not even the first level.
    EXPECT_FALSE(QFileInfo::exists(m_out.filePath(QStringLiteral("new"))));
    m_answer = MsgResult::Yes;
    form->menuItem(Ctl::SaveChartAs1)->trigger();
    // Yes creates both levels, and the name without extension gets ".GIF" from the entry.
    EXPECT_STREQ(formatOf(readAll(folder + QStringLiteral("/result.GIF"))), "GIF");
}

TEST_F(ChartOutputTest, PictureIsTheChartOnScreenWithOneWhiteFooterLine) {
    auto form = formWithRun();
    TResultChart* chart = equityChart(*form);
    answerSaveDialog(*form, QStringLiteral("picture.bmp"), Gif);
    form->menuItem(Ctl::SaveChartAs1)->trigger();
    const QImage saved = QImage(m_out.filePath(QStringLiteral("picture.bmp")), "BMP")
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());

    // The line height is measured with the saved image as paint device, so it uses the same
    // resolution the picture was drawn at.
    const int line = QFontMetrics(TChartPicture::footerFont(), &saved).height();
    ASSERT_GT(line, 5);
    ASSERT_EQ(saved.width(), chart->width());
    // The picture is the chart's size plus exactly one footer line below it.
    ASSERT_EQ(saved.height(), chart->height() + line);

    // Above the strip: what the chart shows on screen, up to antialiasing details.
    const QImage screen = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), chart->size());
    // Fewer than one pixel in fifty may differ between saved picture and screen grab, above the
    // footer strip only.
    int differing = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            differing += saved.pixel(x, y) != screen.pixel(x, y);
    // The screen draws tick labels from a cache and may place them and the curve a pixel apart.
    EXPECT_LT(differing, screen.width() * screen.height() / 50);

    // The strip: white, with the footer in black starting at its left edge.
    int left = saved.width();
    // The bounds start past their extremes, so the first dark pixel sets them, and right left at
    // -1 means no text was found.
    int right = -1;
    int top = saved.height();
    int bottom = -1;
    // Only the rows below the chart's height, the footer strip, are scanned.
    for (int y = chart->height(); y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            const QRgb p = saved.pixel(x, y);
            if (p == qRgb(255, 255, 255)) continue;
            // Every non-white pixel must be pure black, so grey smoothed edges around the letters
            // fail here.
            ASSERT_EQ(p, qRgb(0, 0, 0)) << "at " << x << "," << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "no footer text";
    // The text must start within two pixels of the left edge.
    EXPECT_LE(left, 2);
    // The expected width is the advance of the footer sentence in the footer font; four pixels of
    // slack allow for the glyphs' side bearings.
    const int textWidth = QFontMetrics(TChartPicture::footerFont(), &saved)
                              .horizontalAdvance(QStringLiteral("Chart created with Varsolo"));
    EXPECT_NEAR(right - left, textWidth, 4);
    EXPECT_GE(bottom - top + 1, line / 2);  // letters, not a stray line
}

TEST_F(ChartOutputTest, GifHoldsOnlyTheNearestSystemPaletteColours) {
    // Each colour goes to its nearest entry of the 20-colour palette.
    struct Case {
        QRgb in;
        QRgb out;
    };
    // Each pair is an input colour and the palette entry it must come out as; the inputs lie near
    // but off an entry, so exact equality after decoding shows a nearest-colour mapping rather
    // than a colour passed through.
    const Case cases[] = {
        {qRgb(250, 250, 250), qRgb(255, 255, 255)}, {qRgb(130, 2, 1), qRgb(128, 0, 0)},
        {qRgb(200, 200, 200), qRgb(192, 192, 192)}, {qRgb(254, 250, 238), qRgb(255, 251, 240)},
        {qRgb(100, 100, 100), qRgb(128, 128, 128)}, {qRgb(161, 161, 163), qRgb(160, 160, 164)},
        {qRgb(20, 60, 220), qRgb(0, 0, 255)},       {qRgb(170, 200, 235), qRgb(166, 202, 240)},
        {qRgb(40, 30, 20), qRgb(0, 0, 0)},          {qRgb(0, 150, 140), qRgb(0, 128, 128)},
    };
    // One row with one pixel per case, so decoded index i belongs to case i.
    QImage strip(static_cast<int>(std::size(cases)), 1, QImage::Format_RGB32);
    for (int i = 0; i < strip.width(); ++i) strip.setPixel(i, 0, cases[i].in);
    QByteArray bytes;
    // Encoded in memory, then written and read back with giflib, so the check does not depend on
    // Qt reading its own output.
    ASSERT_TRUE(TChartPicture::encode(strip, TChartPicture::Format::Gif, bytes));
    const QString stripPath = m_out.filePath(QStringLiteral("strip.gif"));
    ASSERT_TRUE(writeFile(stripPath, bytes));
    DecodedGif decoded;
    ASSERT_TRUE(decodeGif(stripPath, decoded));
    // Guards the indexes[i] lookups below.
    ASSERT_EQ(decoded.indexes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(decoded.table.at(decoded.indexes[i]), cases[i].out) << "case " << i;

    // A chart in shaded colours, saved without the dialog (as the GIF entry): every pixel is
    // the palette colour nearest to the rendered one, with no dithering.
    auto form = formWithRun();
    TResultChart* chart = equityChart(*form);
    // A gradient across the whole chart yields many shades, and antialiasing below adds blended
    // edge colours, so the picture needs many palette entries.
    QLinearGradient shade(0, 0, chart->width(), chart->height());
    shade.setColorAt(0, QColor(250, 240, 200));
    shade.setColorAt(1, QColor(90, 140, 210));
    chart->axisRect()->setBackground(QBrush(shade));
    chart->setAntialiasedElements(QCP::aeAll);
    chart->replot();
    const QString path = m_out.filePath(QStringLiteral("shaded"));
    // The path has no extension; the call must succeed, and the file read back below is at path
    // plus ".GIF".
    ASSERT_TRUE(form->chartOutput()->SaveChartImage(QStringLiteral("Save Chart As"), *chart, path,
                                                    false, TChartPicture::footerText()));
    decoded = {};
    ASSERT_TRUE(decodeGif(path + QStringLiteral(".GIF"), decoded));
    // The same bitmap rendered again is the reference each decoded pixel is checked against.
    const QImage rendered = TChartPicture::RenderChartBitmap(*chart, TChartPicture::footerText());
    ASSERT_EQ(decoded.width, rendered.width());
    ASSERT_EQ(decoded.height, rendered.height());
    const auto& palette = TGifEncoder::systemPalette();
    // GIF colour tables come in power-of-two sizes, so the table may be longer than the palette;
    // only its leading entries must equal the palette in order.
    ASSERT_GE(decoded.table.size(), palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) EXPECT_EQ(decoded.table[i], palette[i]);
    std::vector<int> used(palette.size(), 0);
    int wrong = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const int index = decoded.indexes[static_cast<std::size_t>(y * rendered.width() + x)];
            // No pixel may use a padding entry past the palette.
            ASSERT_LT(index, TGifEncoder::PaletteSize) << "at " << x << "," << y;
            // Every pixel must be exactly the nearest palette index of its rendered colour, with
            // no tolerance, so any dithering fails.
            wrong += index != TGifEncoder::nearestIndex(rendered.pixel(x, y));
            ++used[static_cast<std::size_t>(index)];
        }
    }
    EXPECT_EQ(wrong, 0);
    // At least five distinct entries used shows the shading spread over the palette rather than
    // being flattened to one colour.
    EXPECT_GE(std::count_if(used.begin(), used.end(), [](int n) { return n > 0; }), 5);
}

TEST_F(ChartOutputTest, CopyChartPutsThePictureOfTheSavedBmpOnTheClipboard) {
    auto form = formWithRun();
    // Clearing first keeps an older image from passing the comparison.
    QGuiApplication::clipboard()->clear();
    auto* copy = qobject_cast<QPushButton*>(form->findChild<QWidget*>(Ctl::Button_Copy2Clipboard));
    ASSERT_NE(copy, nullptr);
    copy->click();
    const QImage copied =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);

    answerSaveDialog(*form, QStringLiteral("same.bmp"), Bmp);
    form->menuItem(Ctl::SaveChartAs1)->trigger();
    const QImage saved = QImage(m_out.filePath(QStringLiteral("same.bmp")), "BMP")
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(copied.size(), saved.size());
    // Pixel for pixel equal to the saved BMP, footer strip included.
    EXPECT_TRUE(copied == saved);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ChartOutputTest, PrinterSetupOffersSystemPrintersAndPdfAndAPdfPrintHasOnePage) {
    auto form = formWithRun();
    TChartOutputCommands* output = form->chartOutput();
    TChartOutputCommands::SystemPrinters printers;
    // The lambda captures printers by reference, so each later assignment changes what the next
    // setup or print finds.
    output->setPrinterCatalog([&] { return printers; });
    std::vector<QStringList> listed;
    int pick = -1;  // the entry to choose, or -1 to cancel
    // The runner records every list entry plus the current selection; with pick negative it
    // cancels, otherwise it selects pick and accepts.
    output->setPrinterSetupRunner([&](TPrinterSetupDialog& dlg) {
        QStringList entries;
        for (int i = 0; i < dlg.printerList()->count(); ++i)
            entries << dlg.printerList()->itemText(i);
        entries << QStringLiteral("selected: ") + dlg.printerList()->currentText();
        listed.push_back(entries);
        if (pick < 0) return false;
        dlg.printerList()->setCurrentIndex(pick);
        return true;
    });

    // No printer on the system and none chosen.
    form->menuItem(Ctl::Print1)->trigger();
    // With no system printer and no choice, printing asks for one first.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Please select a printer first"));
    EXPECT_EQ(m_messages[0].kind, MessageKind::Information);

    // The set-up lists the system's printers, then the PDF file; cancelling keeps the choice.
    printers = {{QStringLiteral("Office"), QStringLiteral("Lab")}, QStringLiteral("Lab")};
    // System printers come first, the default marked by two spaces and "(default)", then the PDF
    // entry; the default is preselected.
    form->menuItem(Ctl::PrinterSetup1)->trigger();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], QStringList({"Office", "Lab  (default)", "Print to PDF file",
                                      "selected: Lab  (default)"}));
    // Cancelling leaves the choice unset.
    EXPECT_FALSE(output->printerChoice().isSet());

    // A chosen printer that has gone away cannot be printed on.
    pick = 0;
    form->menuItem(Ctl::PrinterSetup1)->trigger();
    EXPECT_EQ(output->printerChoice().printer, QStringLiteral("Office"));
    // The catalog is now empty, so the remembered "Office" no longer exists and printing refuses
    // with the same message as for no choice.
    printers = {};
    m_messages.clear();
    form->menuItem(Ctl::Print1)->trigger();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Please select a printer first"));

    // With no system printers the list holds the PDF entry only.
    pick = 0;  // the PDF file, the only entry now
    form->menuItem(Ctl::PrinterSetup1)->trigger();
    ASSERT_TRUE(output->printerChoice().pdfFile);
    EXPECT_EQ(listed.back(), QStringList({"Print to PDF file", "selected: Print to PDF file"}));

    // The name has no extension; the file list below shows ".pdf" added to it.
    answerSaveDialog(*form, QStringLiteral("printed"), 0);
    m_messages.clear();
    auto* print = qobject_cast<QPushButton*>(form->findChild<QWidget*>(Ctl::Button_Print));
    ASSERT_NE(print, nullptr);
    print->click();
    // gtest streams the text only when the check fails, so m_messages[0] is read only when a
    // message exists.
    EXPECT_TRUE(m_messages.empty()) << m_messages[0].text.toStdString();
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs[0].title, QStringLiteral("Print to PDF file"));
    const QString pdf = m_out.filePath(QStringLiteral("printed.pdf"));
    ASSERT_EQ(outFiles(), QStringList{"printed.pdf"});

    QProcess info;
    // Needs the external pdfinfo tool; the 30-second wait failing points to the missing package.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000)) << "pdfinfo (poppler-utils) is needed";
    const QString report = QString::fromLocal8Bit(info.readAllStandardOutput());
    ASSERT_EQ(info.exitCode(), 0) << report.toStdString();
    // Exactly one page, and the title is the chart's object name.
    EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains(QRegularExpression(QStringLiteral("Title: +Chart_EquityDistribution"))))
        << report.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size: +([\\d.]+) x ([\\d.]+)")).match(report);
    ASSERT_TRUE(size.hasMatch()) << report.toStdString();
    const double pageWidth = size.captured(1).toDouble();
    const double pageHeight = size.captured(2).toDouble();
    EXPECT_GT(pageWidth, pageHeight);  // landscape

    // Text keeps its proportion to the chart: the bottom axis title is a line of small print
    // near the middle of the page, not letters blown up by the page's resolution.
    QProcess text;
    // -bbox gives each word with its box; the match finds "Percentile", the bottom axis title.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QRegularExpressionMatch word =
        QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                          "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">Percentile<"))
            .match(QString::fromUtf8(text.readAllStandardOutput()));
    ASSERT_TRUE(word.hasMatch());
    // The word must be taller than 3 points but under a twentieth of the page, centred within a
    // tenth of the page width of the middle, and end above the page's bottom edge.
    const double height = word.captured(4).toDouble() - word.captured(2).toDouble();
    const double middle = (word.captured(1).toDouble() + word.captured(3).toDouble()) / 2;
    EXPECT_GT(height, 3.0);
    EXPECT_LT(height, pageHeight / 20);
    EXPECT_NEAR(middle, pageWidth / 2, pageWidth / 10);
    EXPECT_LT(word.captured(4).toDouble(), pageHeight);
}

TEST_F(ChartOutputTest, ASaveThatFailsPartWayKeepsTheOldFileWhole) {
    auto form = formWithRun();
    const QString existing = m_out.filePath(QStringLiteral("result.bmp"));
    ASSERT_TRUE(writeFile(existing, "old picture"));
    // The ".bmp" extension wins over the Gif entry.
    answerSaveDialog(*form, QStringLiteral("result.bmp"), Gif);

    // The file size limit (which binds root too) stops the write of a picture of ~1 MB.
    struct rlimit saved {};
    // The old limit is kept to restore it afterwards.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored, so writing past the limit fails with an error instead of ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 64 KiB lies well below the picture's size, so the write stops part way.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    form->menuItem(Ctl::SaveChartAs1)->trigger();
    // Limit and handler are restored straight after the trigger, before any ASSERT could return
    // early and leave later tests under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readAll(existing), QByteArray("old picture"));
    // No partial or temporary file is left beside the old one.
    EXPECT_EQ(outFiles(), QStringList{"result.bmp"});
    // The overwrite question, then the failure, said rather than swallowed.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(m_messages[1].text.startsWith(QStringLiteral("Chart not saved: cannot write \"") +
                                              existing))
        << m_messages[1].text.toStdString();
    EXPECT_EQ(m_messages[1].kind, MessageKind::Error);
}

}  // namespace
