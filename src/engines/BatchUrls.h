#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The batch URL list of the engine editor and its generator: several list
// URL templates of an engine, joined by "^". Texts are GBK.
namespace corvane::engines {

// A refused input: the message (GBK) and which box it is about.
struct BatchProblem {
    enum class Box { Url, Start, End, Width, Step };
    std::string message;
    Box box;
};

using BatchUrls = std::variant<std::vector<std::string>, BatchProblem>;

struct NumberRange {
    long long start = 1;
    long long end = 1;
    long long width = 2; // the wildcard length: numbers padded with "0" to it
    long long step = 1;
};

// One URL per number start, start+step, ... up to end, each put in place of
// every "(*)" of the URL, padded on the left with "0" to the width (longer
// numbers are not cut).
BatchUrls NumberUrls(std::string_view url, const NumberRange& range);

// One URL per character from `first` to `last` (one character each).
BatchUrls LetterUrls(std::string_view url, std::string_view first, std::string_view last);

// Why a URL cannot join the list: empty, or already in it; nullopt when it can.
std::variant<std::monostate, BatchProblem> CheckNewBatchUrl(const std::vector<std::string>& list,
                                                            std::string_view url);

// Comma text: items separated by "," or line breaks or spaces; an item in
// double quotes may hold them, with "" standing for one quote.
std::vector<std::string> ParseCommaText(std::string_view text);

// The list as comma text, quoting items that need it.
std::string ToCommaText(const std::vector<std::string>& items);

} // namespace corvane::engines
