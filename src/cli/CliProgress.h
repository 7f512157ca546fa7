#pragma once

#include "cli/SearchProgress.h"
#include "results/Progress.h"

#include <chrono>
#include <ostream>
#include <string>

namespace corvane::cli {

// A progress line on stderr for long commands, redrawn at most a few times a
// second and ended with a line break by Finish. While it lives, Ctrl-C asks
// the operation to stop (it then rolls back and leaves no file behind).
class CliProgress {
public:
    explicit CliProgress(std::ostream& err) : err_(err) {}
    ~CliProgress() { Finish(); }
    CliProgress(const CliProgress&) = delete;
    CliProgress& operator=(const CliProgress&) = delete;

    results::ProgressFn Fn();
    void Finish();

private:
    void Draw(std::string_view text, std::int64_t done, std::int64_t total);

    std::ostream& err_;
    StopSignals stop_;
    bool open_ = false;
    std::string lastText_;
    std::size_t drawnWidth_ = 0;
    std::chrono::steady_clock::time_point lastDraw_;
};

} // namespace corvane::cli
