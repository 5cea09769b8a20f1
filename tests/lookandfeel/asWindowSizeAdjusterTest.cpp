/*
 * Tests TasWindowSizeAdjuster, which scales lengths, size constraints and widget geometry by the
 * ratio of a dpi to 96. ScaleLength and ScaleToScreen must give the same truncated results.
 * FrameCompensation and GrowConstraints add room for a window frame thicker than the classic one.
 * AdjustWindowSize is run on a real window, panel and label, to check that position, size, minimum
 * and fixed width all scale together, while unset or unbounded limits stay as they are.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "lookandfeel/asWindowSizeAdjuster.h"

namespace {

using Adjuster = TasWindowSizeAdjuster;

TEST(TasWindowSizeAdjuster, ScalesLengthsByTruncating) {
    struct Row {
        int length;
        double dpi;
        int expected;
    };
    // The ratio is dpi / 96. So 177 at 120 dpi is 177 * 1.25 = 221.25, which becomes 221. At 144
    // dpi, -15 gives -22.5, which becomes -22, toward zero rather than -23.
    const Row rows[] = {
        {16, 120, 20},  {177, 120, 221},                   // 221.25
        {15, 144, 22},                                     // 22.5 is still truncated
        {395, 96, 395}, {0, 144, 0},     {-15, 144, -22},  // toward zero
        {143, 72, 107},                                    // 107.25
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Adjuster::ScaleLength(row.length, row.dpi / 96.0), row.expected)
            << row.length << " at " << row.dpi << " dpi";
        EXPECT_EQ(Adjuster(row.dpi / 96.0).ScaleToScreen(row.length), row.expected);
    }
}

TEST(TasWindowSizeAdjuster, FrameCompensationGrowsOnlyForAThickerFrame) {
    struct Row {
        const char* what;
        int clientDx, clientDy, allowance;
        Adjuster::FrameGrowth expected;
    };
    // The offsets are added to a 100 x 50 client area, so clientDx and clientDy stand for frame
    // width and frame height. Each row fits this rule: width grows by twice the side excess over
    // 3; height grows by the positive title excess over the allowance plus that side excess. So 8
    // and 30 give 2 * 5 = 10 and 8 + 5 = 13, 5 and 20 give 4 and 0 + 2 = 2, and a thinner frame
    // never shrinks.
    const Row rows[] = {
        {"classic tool window", 3, 18, 18, {0, 0}},
        {"classic sizeable window", 3, 22, 22, {0, 0}},
        {"thinner frame", 1, 15, 22, {0, 0}},
        {"thicker on all sides", 8, 30, 22, {10, 13}},
        {"thicker title bar only", 3, 26, 22, {0, 4}},
        {"thicker sides only", 5, 20, 22, {4, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Adjuster::FrameCompensation(100 + row.clientDx, 50 + row.clientDy, 100, 50,
                                              row.allowance),
                  row.expected);
    }
    // Constraints that are not set stay unset through growth and scaling.
    const Adjuster::Constraints window{762, 480, 0, 0};
    // A zero maximum width or height counts as unset. Growth adds 10 and 13 only to 762 x 480.
    // Scaling by 1.25 gives 952 (952.5 truncated) x 600 and leaves the zeros at zero.
    EXPECT_EQ(Adjuster::GrowConstraints(window, {10, 13}), (Adjuster::Constraints{772, 493, 0, 0}));
    EXPECT_EQ(Adjuster::ScaleConstraints(window, 1.25), (Adjuster::Constraints{952, 600, 0, 0}));
    EXPECT_EQ(Adjuster::ScaleConstraints({}, 1.25), Adjuster::Constraints{});
}

// At 96 dpi the ratio is 1.0, so s() returns each length unchanged, and the same expectations
// check that nothing moved. At 120 dpi they check that everything scaled.
TEST(TasWindowSizeAdjuster, ScalesWindowAndControlsOnlyAwayFrom96Dpi) {
    for (double dpi : {96.0, 120.0}) {
        SCOPED_TRACE(dpi);
        QWidget window;
        window.setGeometry(40, 30, 754, 426);
        window.setMinimumSize(400, 300);
        auto* panel = new QWidget(&window);
        panel->setGeometry(8, 8, 300, 200);
        auto* label = new QLabel(QStringLiteral("Positions"), panel);
        label->setGeometry(16, 12, 177, 15);
        label->setFixedWidth(177);

        Adjuster(dpi / 96.0).AdjustWindowSize(&window, true);

        const double r = dpi / 96.0;
        auto s = [r](int v) { return Adjuster::ScaleLength(v, r); };
        EXPECT_EQ(window.geometry(), QRect(s(40), s(30), s(754), s(426)));
        EXPECT_EQ(window.minimumSize(), QSize(s(400), s(300)));
        // The unbounded maximum must stay QWIDGETSIZE_MAX instead of being multiplied like a real
        // limit.
        EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        EXPECT_EQ(panel->geometry(), QRect(s(8), s(8), s(300), s(200)));
        EXPECT_EQ(label->geometry(), QRect(s(16), s(12), s(177), s(15)));
        // setFixedWidth set both the minimum and the maximum width to 177. Both must become 221 at
        // 120 dpi, while the unset maximum height stays unbounded.
        EXPECT_EQ(label->minimumWidth(), s(177));
        EXPECT_EQ(label->maximumWidth(), s(177));
        EXPECT_EQ(label->maximumHeight(), QWIDGETSIZE_MAX);
    }
}

}  // namespace
