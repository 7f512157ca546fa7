#pragma once

#include <stdexcept>

namespace corvane::results {

// A refused result or favourites operation. The message is UTF-8 and is the
// system's own text where there is one ("名称不能为空").
class ResultsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace corvane::results
