#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>

// Regular expressions as templates use them: PCRE2 over GBK bytes (no UTF mode),
// "." also matching line breaks, "^"/"$" at the ends of the whole text only,
// case-sensitive, ASCII \w and \s.
namespace corvane {

// A pattern that does not compile, or a match that PCRE2 gives up on (limits).
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Highest group number a template can read.
inline constexpr std::size_t kMaxRegexGroup = 14;

// Successive matches of one pattern over one text. Each search resumes at the
// end of the previous match, one byte further after an empty match. Compiled
// patterns come from a per-thread cache, since templates repeat for every page.
class RegexScan {
public:
    // Throws RegexError when the pattern does not compile. The subject must
    // outlive the scan.
    RegexScan(std::string_view pattern, std::string_view subject);
    ~RegexScan();
    RegexScan(const RegexScan&) = delete;
    RegexScan& operator=(const RegexScan&) = delete;

    // Moves to the next match; false when there is none. Throws RegexError
    // when matching fails (for example the backtracking limit).
    bool Next();

    // Group n (0-14) of the current match; empty when the group did not take
    // part or the pattern has no such group.
    std::string_view Group(std::size_t n) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// True when the pattern matches anywhere in the text. Throws RegexError.
bool RegexFound(std::string_view pattern, std::string_view subject);

} // namespace corvane
