/*
 * Draws a fixed-size banner: a gradient background, a faint chart grid on the right, five
 * repeatable random-walk curves, and a shadowed title with two lines below it. render paints all
 * of it into a pixmap at a given device pixel ratio, and paintEvent caches that pixmap, rebuilding
 * it only when the widget's ratio changes.
 */
#include "ui/window/BannerWidget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cstdint>

namespace {
constexpr int kWidth = 500;
constexpr int kHeight = 95;
// Curves and grid start at x 240, leaving the left part to the text.
constexpr int kCurvesLeft = 240;

// A fixed pseudo-random walk, so that the banner looks the same on every start.
QPainterPath equityPath(std::uint32_t seed, double drift, double startY) {
    QPainterPath path;
    double y = startY;
    path.moveTo(kCurvesLeft, y);
    std::uint32_t state = seed;
    for (int x = kCurvesLeft; x <= kWidth; x += 4) {
        // One linear congruential step on 32 bits, wrapping by unsigned overflow.
        state = state * 134775813u + 1u;
        // The top 24 bits divided by 2^24 give a value in [0, 1), so step lies in [-3.5, 3.5).
        const double step = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 7.0;
        // Qt's y grows downward, so subtracting drift makes each curve climb on average; y stays
        // between 8 and 89.
        y = std::clamp(y - drift + step, 8.0, kHeight - 6.0);
        path.lineTo(x, y);
    }
    return path;
}
}  // namespace

TBannerWidget::TBannerWidget(QWidget* parent) : QWidget(parent) { setFixedSize(kWidth, kHeight); }

QPixmap TBannerWidget::render(qreal devicePixelRatio) {
    // The pixmap is sized in device pixels, for example 1000 by 190 at ratio 2; after
    // setDevicePixelRatio the painter works in the 500 by 95 logical units.
    QPixmap pixmap(QSize(qRound(kWidth * devicePixelRatio), qRound(kHeight * devicePixelRatio)));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0.0, QColor(16, 38, 74));
    sky.setColorAt(1.0, QColor(28, 92, 112));
    p.fillRect(QRect(0, 0, kWidth, kHeight), sky);

    // Faint grid, as on a chart.
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (int x = kCurvesLeft; x < kWidth; x += 35) p.drawLine(x, 4, x, kHeight - 4);
    for (int y = 12; y < kHeight; y += 16) p.drawLine(kCurvesLeft, y, kWidth - 4, y);

    struct Curve {
        std::uint32_t seed;
        double drift;
        QColor color;
    };
    const std::array<Curve, 5> curves = {{{7u, 0.55, QColor(120, 220, 140, 190)},
                                          {19u, 0.35, QColor(250, 210, 90, 170)},
                                          {42u, 0.15, QColor(130, 190, 255, 170)},
                                          {77u, 0.45, QColor(255, 140, 120, 150)},
                                          {101u, 0.25, QColor(210, 170, 255, 150)}}};
    for (const Curve& c : curves) {
        p.setPen(QPen(c.color, 1.6));
        p.drawPath(equityPath(c.seed, c.drift, 70.0));
    }

    QFont name(QStringLiteral("DejaVu Serif"));
    name.setPixelSize(40);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0, 0, 0, 90));
    // The same text is drawn first 2 pixels right and down in translucent black, then in white,
    // which makes a drop shadow.
    p.drawText(QRect(16, 10, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Varsolo"));
    p.setPen(QColor(245, 245, 250));
    p.drawText(QRect(14, 8, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Varsolo"));

    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(12);
    p.setFont(sub);
    p.setPen(QColor(200, 220, 235));
    p.drawText(QRect(16, 58, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Monte Carlo Simulation"));
    sub.setPixelSize(10);
    p.setFont(sub);
    p.setPen(QColor(160, 185, 205));
    p.drawText(QRect(16, 74, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ardenvale"));
    return pixmap;
}

void TBannerWidget::paintEvent(QPaintEvent*) {
    // Rebuilt when the widget moves to a screen with another ratio.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != devicePixelRatioF()) {
        m_picture = render(devicePixelRatioF());
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
