#pragma once

#include "fetch/InetProbe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace corvane {

enum class TAccessType { atDirectConnect, atPreConfig, atPreConfigWithNoProxy, atProxy };

class TInetChecker;
using TNotifyEvent = std::function<void(TInetChecker& sender)>;
using TOnStatusChangeEvent = std::function<void(TInetChecker& sender, std::uint32_t statusCode)>;
using TOnCompleteEvent = std::function<void(TInetChecker& sender, bool connected)>;
// Runs a task on the host's main thread, later (a queued call).
using PostToMain = std::function<void(std::function<void()>)>;

// Tells whether the Internet can be reached: requests Url once and reports
// connected when the server answers 200 or 302. Lives on the host's main
// thread; every event fires there. With AsynRequest the request runs on a
// worker thread and its events arrive through postToMain; without it Check
// runs the request itself and fires the events before it returns.
class TInetChecker {
public:
    explicit TInetChecker(PostToMain postToMain);
    virtual ~TInetChecker();
    TInetChecker(const TInetChecker&) = delete;
    TInetChecker& operator=(const TInetChecker&) = delete;

    // Starts a check; nothing happens when Url is empty or a check is running.
    void Check();
    bool Busy() const { return busy_; }

    // atPreConfig and atPreConfigWithNoProxy use the http_proxy / https_proxy
    // environment; atDirectConnect ignores it; atProxy uses Proxy ("host:port").
    TAccessType AccessType = TAccessType::atDirectConnect;
    bool AsynRequest = true;
    std::string UserAgent = "Corvane Internet Checker 1.0";
    std::string Proxy;
    std::string Url;
    long TimeoutSeconds = 30;

    TNotifyEvent OnStart;
    TOnStatusChangeEvent OnStatusChange;
    TOnCompleteEvent OnComplete;

protected:
    // Fires OnStatusChange; override to watch the codes (InetStatus).
    virtual void StatusChange(std::uint32_t statusCode);

private:
    struct Liveness;

    ProbeRequest MakeRequest() const;
    void Complete(long httpStatus);

    PostToMain postToMain_;
    std::shared_ptr<Liveness> liveness_;
    bool busy_ = false;
    std::thread worker_;
};

} // namespace corvane
