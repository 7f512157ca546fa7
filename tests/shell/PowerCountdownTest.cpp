/*
 * Drives a countdown by hand, one Tick per second, and watches a recorder that stands in for the
 * machine's power functions, so nothing is really switched off. The recorder is created first
 * because the countdown is given it, and the assertions then read its performed list. The last
 * test leaves the countdown aside and checks the lookup from index to action and caption.
 */
#include "shell/PowerActions.h"
#include "support/RecordingPowerActions.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

TEST(PowerCountdownTest, PerformsTheActionOnceWhenTheCountReachesZero) {
    test::RecordingPowerActions actions;
    PowerCountdown countdown(PowerAction::Hibernate, kPowerCountdownSeconds, actions);
    EXPECT_EQ(countdown.Tick(), 19);
    // The first Tick went from 20 to 19, so the loop's 18 ticks (second 2 to 19) leave exactly 1.
    for (int second = 2; second < kPowerCountdownSeconds; ++second) {
        countdown.Tick();
    }
    EXPECT_EQ(countdown.Remaining(), 1);
    EXPECT_TRUE(actions.performed.empty());
    EXPECT_EQ(countdown.Tick(), 0);
    EXPECT_FALSE(countdown.Running());
    // A tick after zero must not act again, so the list below still has one entry.
    countdown.Tick();
    EXPECT_EQ(actions.performed, std::vector<PowerAction>{PowerAction::Hibernate});
}

TEST(PowerCountdownTest, CancelledCountdownNeverActs) {
    test::RecordingPowerActions actions;
    PowerCountdown countdown(PowerAction::PowerOff, kPowerCountdownSeconds, actions);
    while (countdown.Remaining() > 3) {
        countdown.Tick();
    }
    countdown.Cancel();
    // Five ticks are more than the 3 seconds left, so a cancel that did not hold would reach zero
    // here.
    for (int i = 0; i < 5; ++i) {
        countdown.Tick();
    }
    EXPECT_TRUE(actions.performed.empty());
    EXPECT_EQ(countdown.Remaining(), 3);
}

TEST(PowerCountdownTest, ARefusedActionEndsTheCountdownAllTheSame) {
    test::RecordingPowerActions actions;
    actions.answer = false;
    PowerCountdown countdown(PowerAction::Suspend, 1, actions);
    EXPECT_EQ(countdown.Tick(), 0);
    EXPECT_FALSE(countdown.Running());
    EXPECT_EQ(actions.performed.size(), 1u);
}

TEST(PowerCountdownTest, IndexesTextsAndCaptions) {
    const std::pair<int, const char*> cases[] = {
        {0, "离关机时间还有："}, {1, "离重启时间还有："},       {2, "离休眠时间还有："},
        {3, "离待机时间还有："}, {4, "离关闭显示器时间还有："},
    };
    for (const auto& [index, caption] : cases) {
        const auto action = PowerActionFromIndex(index);
        ASSERT_TRUE(action) << index;
        EXPECT_EQ(static_cast<int>(*action), index);
        EXPECT_EQ(CountdownCaption(*action), caption);
    }
    EXPECT_FALSE(PowerActionFromIndex(-1));
    EXPECT_FALSE(PowerActionFromIndex(5));
}

} // namespace
} // namespace corvane::shell
