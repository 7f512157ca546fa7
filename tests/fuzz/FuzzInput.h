#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Seeds stay readable text: an input carrying several texts separates them
// with NUL bytes.
namespace corvane::fuzz {

// A broken promise is a finding: abort so libFuzzer keeps the input.
inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Exactly `count` texts: the pieces between the first count - 1 NUL bytes,
// the last one taking the rest (NULs included); missing pieces are empty.
inline std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size,
                                           std::size_t count) {
    std::vector<std::string> texts(count);
    std::size_t piece = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' && piece + 1 < count) {
            ++piece;
        } else {
            texts[piece] += c;
        }
    }
    return texts;
}

// The text's decimal digits as a number below `bound` (0 when it has none),
// for counts and limits chosen by the input.
inline std::size_t SmallNumber(const std::string& text, std::size_t bound) {
    std::size_t value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = (value * 10 + static_cast<std::size_t>(c - '0')) % bound;
        }
    }
    return value;
}

} // namespace corvane::fuzz
