/*
 * Runs one reachability check at a time, inside the call or on a worker thread, and turns the HTTP
 * status into a yes or no. Check copies the settings into a request, ProbeUrl carries it out and
 * Complete ends the check. In the threaded case the worker changes no checker state itself: it
 * posts tasks, and those run the handlers.
 */
#include "fetch/InetChecker.h"

#include <atomic>

namespace corvane {

// Shared with the worker and with posted tasks: a task that arrives after the
// checker is gone finds alive false and does nothing.
struct TInetChecker::Liveness {
    std::atomic<bool> alive{true};
    std::atomic<bool> cancel{false};
};

TInetChecker::TInetChecker(PostToMain postToMain)
    : postToMain_(std::move(postToMain)), liveness_(std::make_shared<Liveness>()) {}

TInetChecker::~TInetChecker() {
    // Both flags are set before the join: cancel makes the probe stop early, so the join need not
    // wait out the whole timeout.
    liveness_->alive = false;
    liveness_->cancel = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void TInetChecker::StatusChange(std::uint32_t statusCode) {
    if (OnStatusChange) {
        OnStatusChange(*this, statusCode);
    }
}

ProbeRequest TInetChecker::MakeRequest() const {
    ProbeRequest request;
    request.url = Url;
    request.userAgent = UserAgent;
    request.timeoutSeconds = TimeoutSeconds;
    switch (AccessType) {
    case TAccessType::atDirectConnect:
        request.proxyMode = ProbeProxy::None;
        break;
    case TAccessType::atPreConfig:
    case TAccessType::atPreConfigWithNoProxy:
        request.proxyMode = ProbeProxy::Environment;
        break;
    case TAccessType::atProxy:
        request.proxyMode = ProbeProxy::Given;
        request.proxy = Proxy;
        break;
    }
    return request;
}

void TInetChecker::Complete(long httpStatus) {
    // Cleared before the handler runs, so that OnComplete may call Check again.
    busy_ = false;
    if (OnComplete) {
        OnComplete(*this, httpStatus == 200 || httpStatus == 302);
    }
}

void TInetChecker::Check() {
    if (Url.empty() || busy_) {
        return;
    }
    busy_ = true;
    if (OnStart) {
        OnStart(*this);
    }
    const ProbeRequest request = MakeRequest();
    if (!AsynRequest) {
        const long httpStatus = ProbeUrl(
            request, [this](std::uint32_t code) { StatusChange(code); }, liveness_->cancel);
        Complete(httpStatus);
        return;
    }
    // Assigning to a std::thread that is still joinable would end the program.
    if (worker_.joinable()) {
        worker_.join(); // the previous check has already reported; its thread is ending
    }
    // The request is captured by value, so later changes to Url or Proxy do not reach a running
    // check.
    worker_ = std::thread([this, request, liveness = liveness_, post = postToMain_] {
        const auto status = [&](std::uint32_t code) {
            post([this, liveness, code] {
                if (liveness->alive) {
                    StatusChange(code);
                }
            });
        };
        const long httpStatus = ProbeUrl(request, status, liveness->cancel);
        post([this, liveness, httpStatus] {
            if (liveness->alive) {
                Complete(httpStatus);
            }
        });
    });
}

} // namespace corvane
