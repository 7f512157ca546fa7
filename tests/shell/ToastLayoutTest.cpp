/*
 * Checks the look and movement of a toast as plain numbers, with no window or timer. The kind
 * number selects label, icon and gradient, and the text height decides the window height.
 * ToastMotion goes from SlidingIn through Showing and SlidingOut to Done, one step per call, and
 * StartSlideOut may also cut the slide-in short. Top is counted downwards, so coming in makes it
 * smaller.
 */
#include "shell/ToastLayout.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

using Phase = ToastMotion::Phase;

TEST(ToastLayoutTest, KindsAndTheirGradient) {
    EXPECT_EQ(ToastKindFor(0).label, "错误");
    EXPECT_EQ(ToastKindFor(2).label, "警告");
    // Numbers other than 0 and 2 are treated as information, including a negative one.
    for (const int kind : {1, 3, -1}) {
        EXPECT_EQ(ToastKindFor(kind).label, "提示") << kind;
        EXPECT_EQ(ToastKindFor(kind).icon, ToastIcon::Information);
    }
    const ToastKind error = ToastKindFor(0);
    EXPECT_EQ(ToastGradientColumn(error, 0, kToastWidth), (std::array<int, 3>{255, 255, 255}));
    // Per channel in whole numbers: 255 + 115 * (240 - 255) / 231 = 248, 255 + 115 * (128 - 255) /
    // 231 = 192.
    EXPECT_EQ(ToastGradientColumn(error, 115, kToastWidth), (std::array<int, 3>{248, 192, 192}));
    // At the full width the whole difference is applied, 255 + 231 * (128 - 255) / 231 = 128, so
    // the end colour is met exactly.
    EXPECT_EQ(ToastGradientColumn(error, kToastWidth, kToastWidth),
              (std::array<int, 3>{240, 128, 128}));
}

TEST(ToastLayoutTest, ALongTextGrowsTheWindowByWhatItNeeds) {
    EXPECT_EQ(ToastHeightFor(40), kToastHeight);
    EXPECT_EQ(ToastHeightFor(kToastTextHeight), kToastHeight);
    EXPECT_EQ(ToastHeightFor(kToastTextHeight + 37), kToastHeight + 37);
}

// Runs slide-in steps until the phase changes; returns the steps taken.
int SlideIn(ToastMotion& motion) {
    int steps = 0;
    while (motion.SlideInStep() == Phase::SlidingIn) {
        // The step that changes the phase ends the loop before this line, so it is not in the
        // count.
        ++steps;
    }
    return steps;
}

TEST(ToastLayoutTest, SlidesInFasterEachStepUntilTheBottomEdgeIsInside) {
    for (const int height : {kToastHeight, kToastHeight + 37}) {
        const int bottom = 1040;
        ToastMotion motion(bottom, height);
        // The window starts with just its top pixel row inside the work area.
        EXPECT_EQ(motion.Top(), bottom - 1);
        int previousTop = motion.Top();
        int previousMove = 0;
        while (motion.SlideInStep() == Phase::SlidingIn) {
            const int move = previousTop - motion.Top();
            // Each move upwards is at least as long as the one before. The step that ends the
            // slide is not measured here, because the loop stops first.
            EXPECT_GE(move, previousMove);
            previousMove = move;
            previousTop = motion.Top();
        }
        EXPECT_EQ(motion.CurrentPhase(), Phase::Showing);
        const int bottomEdge = motion.Top() + height;
        EXPECT_LE(bottomEdge, bottom);
        EXPECT_GT(bottomEdge, bottom - previousMove); // stops at the first step inside
    }
}

TEST(ToastLayoutTest, SlideOutFromWhereverItIsUntilItLeavesTheWorkArea) {
    const int bottom = 768;
    ToastMotion shown(bottom, kToastHeight);
    SlideIn(shown);
    shown.StartSlideOut();
    int steps = 0;
    while (shown.SlideOutStep() == Phase::SlidingOut) {
        ++steps;
    }
    EXPECT_EQ(shown.CurrentPhase(), Phase::Done);
    EXPECT_GE(shown.Top(), bottom);
    // At least one step stayed in SlidingOut, so the window moved away gradually instead of
    // vanishing at once.
    EXPECT_GT(steps, 0);

    // A click while it is still coming in sends it back at once.
    ToastMotion clicked(bottom, kToastHeight);
    clicked.SlideInStep();
    clicked.SlideInStep();
    const int top = clicked.Top();
    // The checks below mean something only if the window has already risen above its starting
    // place.
    ASSERT_LT(top, bottom - 1);
    clicked.StartSlideOut();
    EXPECT_EQ(clicked.SlideInStep(), Phase::SlidingOut); // the slide-in timer has no say now
    clicked.SlideOutStep();
    EXPECT_GT(clicked.Top(), top);
    // The step in the condition does all the work, so the body stays empty.
    while (clicked.SlideOutStep() == Phase::SlidingOut) {
    }
    EXPECT_GE(clicked.Top(), bottom);
}

} // namespace
} // namespace corvane::shell
