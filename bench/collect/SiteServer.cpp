// Serves the generated directory site on 127.0.0.1 for the whole-run
// benchmark (bench/collect/run.sh). Prints the site's base URL, then answers
// commands on standard input until it closes:
//   timeline  "MS TARGET WORKER" per page request since the last count
//             (arrival time on the monotonic clock, in ms; the value of the
//             request's "worker" cookie, else "-"), then "end"
//   count     the number of requests since the last count; starts anew
#include "DirectorySite.h"

#include "support/LocalHttpServer.h"

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// CLOCK_MONOTONIC, the clock of the harness's time.monotonic().
using Clock = std::chrono::steady_clock;

int NumberArgument(int argc, char** argv, const std::string& name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return std::atoi(argv[i + 1]);
        }
    }
    return fallback;
}

// The "worker" cookie that a benchmark worker's cookie file sends, so
// several programs crawling at once can be told apart; "-" without one.
std::string WorkerOf(const corvane::test::HttpRequest& request) {
    const std::string cookie = request.Header("Cookie");
    const auto at = cookie.find("worker=");
    if (at == std::string::npos) {
        return "-";
    }
    const auto start = at + 7;
    const auto end = cookie.find_first_of("; ", start);
    const std::string worker = cookie.substr(start, end == std::string::npos ? end : end - start);
    return worker.empty() ? "-" : worker;
}

struct Arrival {
    Clock::time_point when;
    std::string target;
    std::string worker;
};

// Arrival times of the requests, so the harness can see where a run's time goes.
class Arrivals {
public:
    void Add(const corvane::test::HttpRequest& request) {
        const std::lock_guard lock(mutex_);
        arrivals_.push_back({Clock::now(), request.target, WorkerOf(request)});
    }

    std::vector<Arrival> Peek() {
        const std::lock_guard lock(mutex_);
        return arrivals_;
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        arrivals_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<Arrival> arrivals_;
};

void PrintTimeline(const std::vector<Arrival>& arrivals) {
    for (const Arrival& arrival : arrivals) {
        const std::chrono::duration<double, std::milli> since = arrival.when.time_since_epoch();
        std::cout << std::fixed << std::setprecision(3) << since.count() << ' ' << arrival.target
                  << ' ' << arrival.worker << '\n';
    }
    std::cout << "end" << std::endl;
}

} // namespace

int main(int argc, char** argv) {
    corvane::bench::DirectorySiteShape shape;
    shape.listPages = NumberArgument(argc, argv, "--lists", shape.listPages);
    shape.companiesPerList = NumberArgument(argc, argv, "--companies", shape.companiesPerList);
    const int delayMs = NumberArgument(argc, argv, "--delay-ms", 20);
    if (shape.listPages < 1 || shape.companiesPerList < 1 || delayMs < 0) {
        std::cerr << "usage: bench_collect_site [--lists N] [--companies N] [--delay-ms MS]\n";
        return 2;
    }

    Arrivals arrivals;
    corvane::test::LocalHttpServer server;
    for (corvane::bench::SitePage& page : corvane::bench::DirectorySitePages(shape)) {
        corvane::test::HttpResponse response =
            corvane::test::HttpResponse::Text(std::move(page.html));
        response.headers = {{"Content-Type", "text/html; charset=gb2312"}};
        server.Route(page.target, [&arrivals, response](const corvane::test::HttpRequest& request) {
            arrivals.Add(request);
            return response;
        });
    }
    server.SetResponseDelay(std::chrono::milliseconds(delayMs));
    std::cout << server.Url("/") << std::endl;

    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "timeline") {
            PrintTimeline(arrivals.Peek());
        } else if (command == "count") {
            std::cout << server.RequestCount() << std::endl;
            server.ClearRequests();
            arrivals.Clear();
        }
    }
    return 0;
}
