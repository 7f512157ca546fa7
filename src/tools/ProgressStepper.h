#pragma once

#include "results/Progress.h"

#include <cstdint>

namespace corvane::tools {

// Steps a progress callback once per record and stops the work when asked.
class ProgressStepper {
public:
    ProgressStepper(const results::ProgressFn& progress, std::int64_t total)
        : progress_(progress), total_(total) {}
    // Throws OperationStopped when the callback says stop.
    void Step();

private:
    const results::ProgressFn& progress_;
    std::int64_t total_;
    std::int64_t done_ = 0;
};

} // namespace corvane::tools
