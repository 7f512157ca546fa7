// The expression evaluator on any text: a value or ExprError, nothing else.
#include "expr/ExprParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        corvane::EvaluateToText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const corvane::ExprError&) {
    }
    return 0;
}
