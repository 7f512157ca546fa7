/*
 * Feeds series of check results to OnlineStatus and compares the indicator, the request for
 * another check and the notice after each step. The indicator tolerates two failures in a row and
 * turns offline with the third, while Connected() follows each result at once.
 */
#include "shell/OnlineStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::shell {
namespace {

struct Sequence {
    const char* name;
    std::string results;      // one letter per check: c connected, f failed
    std::string shown;        // after each check: c connected, o offline
    std::vector<int> notices; // indices of checks that give the notice
};

TEST(OnlineStatusTest, IndicatorAndNoticeFollowTheChecks) {
    // In "cfffc" the third failure is check 3, which shows offline and gives the notice. In "ffff"
    // the third failure is check 2, but no connection was seen before it, so nothing was lost and
    // no notice is due.
    const std::vector<Sequence> sequences = {
        {"two failures never show offline", "cffc", "cccc", {}},
        {"third failure shows offline, success restores", "cfffc", "cccoc", {3}},
        {"offline from the start gives no notice", "ffff", "ccoo", {}},
        {"one notice per loss", "cffffcfff", "cccooccco", {3, 8}},
        {"failures counted again after a success", "cffcff", "cccccc", {}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        OnlineStatus status;
        std::vector<int> notices;
        for (std::size_t i = 0; i < sequence.results.size(); ++i) {
            const bool connected = sequence.results[i] == 'c';
            const auto change = status.OnResult(connected, false);
            EXPECT_EQ(status.ShownConnected(), sequence.shown[i] == 'c') << "check " << i;
            EXPECT_EQ(change.checkAgain, !connected) << "check " << i;
            EXPECT_EQ(status.Connected(), connected);
            if (change.notifyLost) {
                notices.push_back(static_cast<int>(i));
            }
        }
        // Comparing the whole list also catches a notice repeated while the status stays offline,
        // as at check 4 of "cffffcfff".
        EXPECT_EQ(notices, sequence.notices);
    }
}

// The second argument says that the checker is busy: the failure still counts, but no further
// check is requested. A success sets the count back to 0.
TEST(OnlineStatusTest, ABusyCheckerIsNotAskedAgain) {
    OnlineStatus status;
    EXPECT_FALSE(status.OnResult(false, true).checkAgain);
    EXPECT_EQ(status.OfflineCount(), 1);
    status.OnResult(true, false);
    EXPECT_EQ(status.OfflineCount(), 0);
}

} // namespace
} // namespace corvane::shell
