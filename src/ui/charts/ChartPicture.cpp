/*
 * Renders a chart widget to an RGB image at its on-screen size, with an optional one-line footer
 * strip below it, works out the path and format a save dialog's choice stands for, and turns an
 * image into BMP, PNG or GIF bytes. RenderChartBitmap produces the image that encode takes;
 * resolveTarget stands apart, and the Format it returns is the one to pass to encode. Failures
 * surface as a null image or as false with a reason, and nothing is written to disk here.
 */
#include "ui/charts/ChartPicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageWriter>

#include "ui/charts/GifEncoder.h"
#include "ui/charts/QCustomPlotInclude.h"

namespace {
// Gives the upper-case extension resolveTarget appends. Bmp, and any value outside the enum, falls
// through to "BMP".
const char* extensionOf(TChartPicture::Format format) {
    switch (format) {
        case TChartPicture::Format::Png:
            return "PNG";
        case TChartPicture::Format::Gif:
            return "GIF";
        case TChartPicture::Format::Bmp:
            break;
    }
    return "BMP";
}

// Only entries 2 and 3 pick PNG and GIF; 1, 0, negative or larger entries all give BMP, so an
// unexpected entry still yields a format.
TChartPicture::Format formatOfEntry(int entry) {
    switch (entry) {
        case 2:
            return TChartPicture::Format::Png;
        case 3:
            return TChartPicture::Format::Gif;
        default:
            return TChartPicture::Format::Bmp;
    }
}
}  // namespace

QString TChartPicture::footerText() { return QStringLiteral("Chart created with Varsolo"); }

QFont TChartPicture::footerFont() {
    QFont font(QStringLiteral("Arial"), 8);
    font.setStyleHint(QFont::SansSerif,
                      QFont::StyleStrategy(QFont::PreferDefault | QFont::NoAntialias));
    return font;
}

QImage TChartPicture::RenderChartBitmap(QCustomPlot& chart, const QString& footer) {
    const int width = chart.width();
    const int height = chart.height();
    // A widget not yet laid out can report a zero size; the null image tells callers there is
    // nothing to copy.
    if (width <= 0 || height <= 0) return {};

    const QFont font = footerFont();
    int strip = 0;
    if (!footer.isEmpty()) {
        // Measured on a picture of the same kind, so the line fits the picture's resolution.
        const QImage probe(1, 1, QImage::Format_RGB32);
        // strip is one line of the footer font. With an empty footer it stays 0, and the picture
        // is exactly width x height.
        strip = QFontMetrics(font, &probe).height();
    }
    QImage picture(width, height + strip, QImage::Format_RGB32);
    if (picture.isNull()) return {};
    // The white fill also gives the footer strip its background, since toPainter only covers the
    // top width x height.
    picture.fill(Qt::white);

    QCPPainter painter(&picture);
    if (!painter.isActive()) return {};
    chart.toPainter(&painter, width, height);
    if (strip > 0) {
        // toPainter can leave a transform and a clip on the painter. Resetting them puts the
        // footer rectangle at y = height in picture coordinates, below the chart, instead of
        // clipping it away.
        painter.resetTransform();
        painter.setClipping(false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, height, width, strip),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, footer);
    }
    painter.end();
    return picture;
}

TChartPicture::Target TChartPicture::resolveTarget(const QString& chosenPath, int filterEntry) {
    const Format selected = formatOfEntry(filterEntry);
    const QString name = QFileInfo(chosenPath).fileName();
    // The dot is searched in the file name only, so in "a.b/result" the directory's dot is not
    // taken as an extension. Examples: "chart.Png" with entry 3 gives PNG; "chart.jpg" with entry
    // 2 stays "chart.jpg" and is saved as PNG; "chart" with entry 3 becomes "chart.GIF".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
    if (extension.isEmpty()) {
        // "result." gets its extension after the dot it already has.
        const QString separator =
            chosenPath.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
        return {chosenPath + separator + QLatin1String(extensionOf(selected)), selected};
    }
    if (extension == QLatin1String("BMP")) return {chosenPath, Format::Bmp};
    if (extension == QLatin1String("PNG")) return {chosenPath, Format::Png};
    if (extension == QLatin1String("GIF")) return {chosenPath, Format::Gif};
    return {chosenPath, selected};
}

bool TChartPicture::encode(const QImage& picture, Format format, QByteArray& out, QString* error) {
    if (picture.isNull()) {
        if (error) *error = QStringLiteral("empty picture");
        return false;
    }
    if (format == Format::Gif) return TGifEncoder::encode(picture, out, error);
    // Encoding goes into a local buffer that is moved into out only on success, so a failed write
    // leaves out as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == Format::Png ? "PNG" : "BMP");
    if (!writer.write(picture)) {
        if (error) *error = writer.errorString();
        return false;
    }
    out = std::move(bytes);
    return true;
}
