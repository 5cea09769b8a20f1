/*
 * Checks that TWindowPlacement::fit moves and resizes a wanted window rectangle so that it lands
 * on one of the given screens and is never smaller than the minimum size.
 */
#include <gtest/gtest.h>

#include "lookandfeel/WindowPlacement.h"

namespace {
TEST(WindowPlacement, RestoredBoundsStayOnAScreen) {
    const QSize minimum(762, 480);
    const QRect left(0, 0, 1920, 1080);
    // The second screen starts at x 1920, where the first ends. A rectangle at x 1800 that is 800
    // wide lies 120 pixels on the first screen and 680 on the second, so it is moved to x 1920.
    const QRect right(1920, 0, 1280, 1024);
    const QList<QRect> two = {left, right};
    const struct {
        const char* name;
        QRect wanted;
        QList<QRect> screens;
        QRect expected;
    } cases[] = {
        {"fits as it is", {100, 50, 900, 600}, two, {100, 50, 900, 600}},
        {"on the second screen", {2000, 100, 800, 600}, two, {2000, 100, 800, 600}},
        {"huge size", {0, 0, 100000, 100000}, two, {0, 0, 1920, 1080}},
        {"far off to the left", {-5000, -5000, 800, 600}, two, {0, 0, 800, 600}},
        {"screen since unplugged", {4000, 300, 800, 600}, {left}, {1120, 300, 800, 600}},
        {"hanging over the edge", {1500, 900, 800, 600}, {left}, {1120, 480, 800, 600}},
        {"mostly on the second", {1800, 0, 800, 600}, two, {1920, 0, 800, 600}},
        {"below the minimum", {10, 10, 0, 0}, two, {10, 10, 762, 480}},
        {"screen smaller than the minimum",
         {50, 50, 900, 700},
         {{0, 0, 640, 400}},
         {0, 0, 762, 480}},
        {"no screens", {-5, 7, 0, 500}, {}, {-5, 7, 762, 500}},
    };
    // With only the left screen, x 4000 is pulled back to 1920 - 800 = 1120. With no screens, the
    // position stays as it is and only the 0 width is raised to 762.
    for (const auto& c : cases)
        EXPECT_EQ(TWindowPlacement::fit(c.wanted, minimum, c.screens), c.expected) << c.name;
}
}  // namespace
