/*
 * Runs TInetChecker against HTTP servers inside the test process and checks its events, its result
 * and its clean-up. The checker hands its events to the function from MainLoop::Poster, which
 * queues them; the test thread runs them inside RunUntil or Drain, and they end in the handlers
 * that Recorder installed. A test therefore sets the handlers and properties first, calls Check,
 * and then runs the loop, without which queued events are not delivered. The loop is declared
 * before the checker so that it outlives it.
 */
#include "fetch/InetChecker.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>

namespace corvane {
namespace {

using test::HttpResponse;
using test::LocalHttpServer;
using namespace std::chrono_literals;

// The host's main thread in miniature: tasks posted from any thread run on
// the test thread while it waits.
class MainLoop {
public:
    // The returned function keeps a pointer to this loop, so the loop must live as long as any
    // thread may still post.
    PostToMain Poster() {
        return [this](std::function<void()> task) {
            {
                std::lock_guard lock(mutex_);
                tasks_.push_back(std::move(task));
            }
            wake_.notify_one();
        };
    }

    // Runs posted tasks until done() holds; false after ten seconds without it.
    bool RunUntil(const std::function<bool()>& done) {
        // One deadline for the whole call, not for each task. It takes effect when the queue is
        // empty: wait_until returns the predicate's value, so a task already queued still runs
        // after the deadline.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        // Needs no lock, because the state that done() reads is changed by tasks running on this
        // same thread.
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!wake_.wait_until(lock, giveUp, [this] { return !tasks_.empty(); })) {
                return false;
            }
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            // The task must run unlocked: it may post again, and Poster locks the same
            // non-recursive mutex.
            lock.unlock();
            task();
        }
        return true;
    }

    // Runs whatever is queued now.
    void Drain() {
        // Also runs tasks that the running ones add, but never waits, so anything posted after the
        // queue was found empty stays there.
        for (;;) {
            std::unique_lock lock(mutex_);
            if (tasks_.empty()) {
                return;
            }
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
        }
    }

private:
    // Guards tasks_, which posting threads fill and the test thread empties.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
};

// What a checker reported, checking that every event came on the main thread.
struct Recorder {
    // The handlers capture this, so the Recorder must stay in place while events can still run.
    explicit Recorder(TInetChecker& checker) {
        checker.OnStart = [this](TInetChecker&) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++starts;
        };
        checker.OnStatusChange = [this](TInetChecker&, std::uint32_t code) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            codes.push_back(code);
        };
        checker.OnComplete = [this](TInetChecker& sender, bool isConnected) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            // The checker must be idle again before it reports completion, so a handler could
            // start the next check.
            EXPECT_FALSE(sender.Busy());
            EXPECT_FALSE(connected.has_value()) << "completed twice";
            connected = isConnected;
        };
    }
    bool Seen(std::uint32_t code) const {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    // Taken when the Recorder is built, so it has to be built on the thread that runs the loop.
    std::thread::id mainThread = std::this_thread::get_id();
    int starts = 0;
    std::vector<std::uint32_t> codes;
    // Empty until OnComplete, which tells "not finished" from "finished without a connection".
    std::optional<bool> connected;
};

TEST(InetCheckerTest, Only200And302CountAsConnected) {
    LocalHttpServer server;
    server.Route("/ok", HttpResponse::Text("ok"));
    server.Route("/found", HttpResponse::Redirect("/ok", 302));
    server.Route("/moved", HttpResponse::Redirect("/ok", 301));
    server.Route("/error", HttpResponse::Text("error", 500));
    auto closed = std::make_unique<LocalHttpServer>();
    // The address is taken while the server still holds the port; after the reset nothing listens
    // there and the connection is refused.
    const std::string refused = closed->Url("/ok");
    closed.reset();
    const struct {
        std::string url;
        bool connected;
    } cases[] = {
        {server.Url("/ok"), true},     {server.Url("/found"), true},
        {server.Url("/moved"), false}, {server.Url("/missing"), false},
        {server.Url("/error"), false}, {refused, false},
    };
    for (const auto& c : cases) {
        MainLoop loop;
        TInetChecker checker(loop.Poster());
        Recorder recorder(checker);
        checker.Url = c.url;
        checker.Check();
        // The outcome waits in the loop, which has not run yet, so the checker is still busy.
        // OnStart has already fired, straight from Check.
        EXPECT_TRUE(checker.Busy());
        EXPECT_EQ(recorder.starts, 1);
        ASSERT_TRUE(loop.RunUntil([&] { return recorder.connected.has_value(); })) << c.url;
        EXPECT_EQ(*recorder.connected, c.connected) << c.url;
        EXPECT_FALSE(checker.Busy());
        ASSERT_FALSE(recorder.codes.empty());
        EXPECT_EQ(recorder.codes.front(), InetStatus::HandleCreated) << c.url;
        EXPECT_EQ(recorder.codes.back(), InetStatus::RequestComplete) << c.url;
        EXPECT_TRUE(recorder.Seen(InetStatus::ConnectingToServer)) << c.url;
        // A refused connection still ends with RequestComplete but never gets as far as a
        // response.
        EXPECT_EQ(recorder.Seen(InetStatus::ResponseReceived), c.url != refused) << c.url;
    }
    // A redirect is an answer, not followed.
    EXPECT_EQ(server.RequestCount(), 5u);
}

TEST(InetCheckerTest, AnEmptyUrlFiresNothing) {
    MainLoop loop;
    TInetChecker checker(loop.Poster());
    Recorder recorder(checker);
    checker.Check();
    // Drain rather than RunUntil, which would sit out its ten seconds when no event comes.
    loop.Drain();
    EXPECT_FALSE(checker.Busy());
    EXPECT_EQ(recorder.starts, 0);
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_FALSE(recorder.connected.has_value());
}

TEST(InetCheckerTest, SendsItsAgentThroughTheGivenProxyAndDirectIgnoresTheEnvironment) {
    LocalHttpServer proxy;
    // A client sends a proxy the whole address as its target, hence the absolute route. Names
    // under .invalid never resolve, so an answer proves that the request went through the proxy.
    proxy.Route("http://portal.invalid/", HttpResponse::Text("portal"));
    LocalHttpServer site;
    site.Route("/", HttpResponse::Text("site"));
    MainLoop loop;
    TInetChecker checker(loop.Poster());
    Recorder recorder(checker);

    checker.AccessType = TAccessType::atProxy;
    checker.Proxy = "127.0.0.1:" + std::to_string(proxy.Port());
    checker.Url = "http://portal.invalid/";
    checker.Check();
    ASSERT_TRUE(loop.RunUntil([&] { return recorder.connected.has_value(); }));
    EXPECT_TRUE(*recorder.connected);
    ASSERT_EQ(proxy.RequestCount(), 1u);
    EXPECT_EQ(proxy.Requests()[0].target, "http://portal.invalid/");
    EXPECT_EQ(proxy.Requests()[0].Header("User-Agent"), "Corvane Internet Checker 1.0");

    ::setenv("http_proxy", proxy.BaseUrl().c_str(), 1);
    // Without this RunUntil would return at once on the first result, and the second completion
    // would count as a duplicate.
    recorder.connected.reset();
    checker.AccessType = TAccessType::atDirectConnect;
    checker.Url = site.Url("/");
    checker.Check();
    // The result is kept and asserted after unsetenv, so a failure cannot leave the variable set
    // for later tests.
    const bool finished = loop.RunUntil([&] { return recorder.connected.has_value(); });
    ::unsetenv("http_proxy");
    ASSERT_TRUE(finished);
    EXPECT_TRUE(*recorder.connected);
    EXPECT_EQ(site.RequestCount(), 1u);
    EXPECT_EQ(proxy.RequestCount(), 1u);
}

TEST(InetCheckerTest, WithoutAsynRequestCheckReportsBeforeItReturns) {
    LocalHttpServer server;
    server.Route("/", HttpResponse::Text("ok"));
    MainLoop loop;
    TInetChecker checker(loop.Poster());
    Recorder recorder(checker);
    checker.AsynRequest = false;
    checker.Url = server.Url("/");

    checker.Check();
    // The loop never ran, so the result can only have come from within Check.
    ASSERT_TRUE(recorder.connected.has_value());
    EXPECT_TRUE(*recorder.connected);
    EXPECT_FALSE(checker.Busy());
    EXPECT_EQ(recorder.codes.back(), InetStatus::RequestComplete);
}

TEST(InetCheckerTest, EventsPostedAfterDestructionAreDropped) {
    LocalHttpServer server;
    server.Route("/", HttpResponse::Text("ok"));
    MainLoop loop;
    // Declared outside the block because the handlers refer to it and Drain runs after the checker
    // is gone.
    bool fired = false;
    {
        TInetChecker checker(loop.Poster());
        checker.OnStatusChange = [&](TInetChecker&, std::uint32_t) {
            fired = true;
        };
        checker.OnComplete = [&](TInetChecker&, bool) {
            fired = true;
        };
        checker.Url = server.Url("/");
        checker.Check();
        // Makes sure the check is under way before the checker is destroyed, while its events stay
        // queued.
        ASSERT_TRUE(server.WaitForRequests(1, 10s));
    }
    loop.Drain();
    EXPECT_FALSE(fired);
}

TEST(InetCheckerTest, DestructionCancelsAStalledCheck) {
    LocalHttpServer server;
    server.Route("/", HttpResponse::Stall(1h));
    MainLoop loop;
    {
        TInetChecker checker(loop.Poster());
        // Both the stall and the time-out last an hour, so only cancelling can end the check soon;
        // a regression shows as a hang.
        checker.TimeoutSeconds = 3600;
        checker.Url = server.Url("/");
        checker.Check();
        ASSERT_TRUE(server.WaitForRequests(1, 10s));
    } // must not wait for the time-out
    loop.Drain();
}

} // namespace
} // namespace corvane
