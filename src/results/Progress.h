#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace corvane::results {

// Reports how far a long operation is: a status text (UTF-8, such as
// "正在查询：3/10") and done out of total. Returning false asks the operation
// to stop; it then rolls back and throws OperationStopped.
using ProgressFn =
    std::function<bool(std::string_view text, std::int64_t done, std::int64_t total)>;

} // namespace corvane::results
