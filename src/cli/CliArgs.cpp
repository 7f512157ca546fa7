/*
 * Splits the words of a command into positional words and options, following the grammar that the
 * command supplies. Parse goes through the words once from left to right, and the first mistake
 * ends it with a message. Options are stored by their full name, dashes included, and Has, Value
 * and Values look them up by that same name.
 */
#include "cli/CliArgs.h"

#include <charconv>

namespace corvane::cli {
namespace {

// A bare "--" is too short to count, and a word with one dash such as "-5" is an ordinary word.
bool IsOptionWord(std::string_view word) {
    return word.size() > 2 && word.starts_with("--");
}

} // namespace

std::optional<CliArgs> CliArgs::Parse(const std::vector<std::string>& words,
                                      const CliOptionSpec& grammar, std::string& error) {
    CliArgs args;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") {
            // After "--" the remaining words are positional, even those that look like options.
            args.positional_.insert(args.positional_.end(), words.begin() + i + 1, words.end());
            break;
        }
        if (!IsOptionWord(word)) {
            args.positional_.push_back(word);
            continue;
        }
        // Creates the entry even when no value follows, which is how Has later sees a flag.
        auto& values = args.options_[word];
        if (grammar.flags.contains(word)) {
            continue;
        }
        if (grammar.valueOptions.contains(word)) {
            if (i + 1 >= words.size()) {
                error = word + " needs a value";
                return std::nullopt;
            }
            // Takes the next word whatever it looks like, so a value may itself begin with two
            // dashes.
            values.push_back(words[++i]);
            continue;
        }
        if (grammar.multiValueOptions.contains(word)) {
            const std::size_t before = values.size();
            while (i + 1 < words.size() && !IsOptionWord(words[i + 1])) {
                values.push_back(words[++i]);
            }
            // Compared with the count before, because a repeated option already holds the values
            // of its earlier use.
            if (values.size() == before) {
                error = word + " needs at least one value";
                return std::nullopt;
            }
            continue;
        }
        error = "unknown option " + word;
        return std::nullopt;
    }
    return args;
}

bool CliArgs::Has(std::string_view option) const {
    return options_.find(option) != options_.end();
}

std::optional<std::string> CliArgs::Value(std::string_view option) const {
    const auto it = options_.find(option);
    // A flag has an entry but no values, so it gives nullopt here although Has is true.
    if (it == options_.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second.back();
}

std::vector<std::string> CliArgs::Values(std::string_view option) const {
    const auto it = options_.find(option);
    return it == options_.end() ? std::vector<std::string>{} : it->second;
}

std::optional<long long> ParseInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12a" stops early and is refused, as are a leading
    // space, a plus sign and a number too large for long long.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace corvane::cli
