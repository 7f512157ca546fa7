#pragma once

#include <stdexcept>

namespace corvane::engines {

// A refused or failed engine or category operation. The message is UTF-8 and
// starts with the system's own text where there is one ("引擎导入失败!").
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace corvane::engines
