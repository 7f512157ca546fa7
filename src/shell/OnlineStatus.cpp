/*
 * Turns each check result into the indicator's state and the follow-up the caller must carry out.
 * Failures before any success give no notice, because wasOnline_ starts false.
 */
#include "shell/OnlineStatus.h"

namespace corvane::shell {

OnlineStatus::Change OnlineStatus::OnResult(bool connected, bool checkerBusy) {
    Change change;
    connected_ = connected;
    if (connected) {
        offlineCount_ = 0;
        shownConnected_ = true;
        wasOnline_ = true;
        return change;
    }
    ++offlineCount_;
    change.checkAgain = !checkerBusy;
    if (offlineCount_ >= kFailuresBeforeOffline) {
        shownConnected_ = false;
        change.notifyLost = wasOnline_;
        wasOnline_ = false;
    }
    return change;
}

} // namespace corvane::shell
