#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

// Option grammar of one command: which --names take one value, which take
// every following non-option word (--engine 1 2 3), and which are plain flags.
struct CliOptionSpec {
    std::set<std::string, std::less<>> valueOptions;
    std::set<std::string, std::less<>> multiValueOptions;
    std::set<std::string, std::less<>> flags;
};

class CliArgs {
public:
    // Parses the words after the command name; nullopt with `error` set when a
    // word is an unknown option or an option lacks its value.
    static std::optional<CliArgs> Parse(const std::vector<std::string>& words,
                                        const CliOptionSpec& grammar, std::string& error);

    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(std::string_view option) const;
    // Value of a single-value option (the last one given).
    std::optional<std::string> Value(std::string_view option) const;
    // All values of an option, in order.
    std::vector<std::string> Values(std::string_view option) const;

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::vector<std::string>, std::less<>> options_;
};

// Parses a whole decimal number; nullopt for anything else.
std::optional<long long> ParseInteger(std::string_view text);

} // namespace corvane::cli
