#pragma once
// Pictures of a chart as the program copies and saves them: the chart at its size on screen on
// white, with an optional footer line under it, and that picture as BMP, PNG or GIF bytes.
// Formats are numbered as the picture save dialog lists them. Nothing here shows or writes
// anything; failures come back as empty results or false with a reason.
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>

class QCustomPlot;

class TChartPicture {
  public:
    enum class Format { Bmp = 1, Png = 2, Gif = 3 };
    struct Target {
        QString path;
        Format format;
    };

    static QString footerText();  // "Chart created with Varsolo"
    static QFont footerFont();    // 8-point sans, drawn without antialiasing: black on white

    // The chart drawn at width() x height(), grown by one line of the footer font (white, the
    // footer in black from x = 0) when footer is not empty. Null for a chart with no area.
    static QImage RenderChartBitmap(QCustomPlot& chart, const QString& footer);

    // Where a chosen name saves to. An extension BMP, PNG or GIF (any case) picks the format;
    // any other extension keeps the name and takes the format of the filter entry; no extension
    // takes the entry's format and appends its upper-case extension. Entries other than 1 to 3
    // count as BMP.
    static Target resolveTarget(const QString& chosenPath, int filterEntry);

    // False with error set when the picture is null or cannot be encoded.
    static bool encode(const QImage& picture, Format format, QByteArray& out,
                       QString* error = nullptr);
};
