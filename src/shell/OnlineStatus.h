#pragma once

// The online indicator: what each connectivity check result changes. A
// failed check is tried again at once; the indicator shows the connection
// lost only from the third failure in a row, and the first success shows it
// back. Losing a connection that was there gives one notice per loss.
namespace corvane::shell {

inline constexpr int kFailuresBeforeOffline = 3;

class OnlineStatus {
public:
    struct Change {
        bool checkAgain = false; // start a check at once, against the second page
        bool notifyLost = false; // the notice "您的网络连接已经断开"
    };

    // One check result; checkerBusy tells whether a check is already running.
    Change OnResult(bool connected, bool checkerBusy);

    bool ShownConnected() const { return shownConnected_; }
    int OfflineCount() const { return offlineCount_; }
    bool Connected() const { return connected_; }

private:
    int offlineCount_ = 0;
    bool connected_ = true;
    bool shownConnected_ = true;
    bool wasOnline_ = false; // a check has succeeded since the last notice
};

} // namespace corvane::shell
