/*
 * Makes lists of addresses from one URL with a wildcard, and reads and writes such lists as comma
 * text. NumberUrls and LetterUrls check their input first and return at the first problem, so a
 * refused input never gives a partial list; then they put one number or character per address in
 * place of the wildcard. ParseCommaText and ToCommaText are a pair: what the second writes, the
 * first reads back unchanged.
 */
#include "engines/BatchUrls.h"

#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <algorithm>

namespace corvane::engines {
namespace {

constexpr std::string_view kWildcard = "(*)";
constexpr long long kMaxWidth = 100;
constexpr long long kMaxStep = 10000;

BatchProblem Problem(std::string_view utf8, BatchProblem::Box box) {
    return {Utf8ToGbk(utf8), box};
}

std::optional<BatchProblem> CheckUrl(std::string_view url) {
    if (TrimControl(url).empty()) {
        return Problem("网址不能为空，请重新输入", BatchProblem::Box::Url);
    }
    if (GbkFind(url, kWildcard) == std::string_view::npos) {
        return Problem("网址中必须包含通配符", BatchProblem::Box::Url);
    }
    return std::nullopt;
}

// Value 7 with width 3 gives "007", while 1234 stays as it is.
std::string Padded(long long value, long long width) {
    std::string digits = std::to_string(value);
    const auto size = static_cast<long long>(digits.size());
    return width > size ? std::string(static_cast<std::size_t>(width - size), '0') + digits
                        : digits;
}

bool IsSeparator(char c) {
    return c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

} // namespace

BatchUrls NumberUrls(std::string_view url, const NumberRange& range) {
    if (auto problem = CheckUrl(url)) {
        return *problem;
    }
    // Equal start and end are accepted and give one URL.
    if (range.end < range.start) {
        return Problem("数字起始值必须小于结束值", BatchProblem::Box::End);
    }
    if (range.width <= 0 || range.width > kMaxWidth) {
        return Problem("通配符长度必须大于0", BatchProblem::Box::Width);
    }
    if (range.step <= 0 || range.step > kMaxStep) {
        return Problem("步进值必须大于0", BatchProblem::Box::Step);
    }
    const std::string trimmed = TrimControl(url);
    std::vector<std::string> urls;
    // Start 1, end 6 and step 2 give 1, 3 and 5. The loop relies on the step check above, as a
    // step of 0 would never reach the end.
    for (long long value = range.start; value <= range.end; value += range.step) {
        urls.push_back(ReplaceAll(trimmed, kWildcard, Padded(value, range.width)));
    }
    return urls;
}

BatchUrls LetterUrls(std::string_view url, std::string_view first, std::string_view last) {
    if (auto problem = CheckUrl(url)) {
        return *problem;
    }
    if (first.empty() || last.empty()) {
        return Problem("字母起始值或结束值不能为空",
                       first.empty() ? BatchProblem::Box::Start : BatchProblem::Box::End);
    }
    // Only the first byte of each text counts. Unsigned values place bytes from 128 up after the
    // ASCII letters, where a signed char would make them negative.
    const auto from = static_cast<unsigned char>(first.front());
    const auto to = static_cast<unsigned char>(last.front());
    if (to < from) {
        return Problem("字母起始值必须小于结束值", BatchProblem::Box::End);
    }
    const std::string trimmed = TrimControl(url);
    std::vector<std::string> urls;
    // The counter is wider than a byte: an unsigned char would wrap to 0 after 255 and never pass
    // an end value of 255.
    for (unsigned code = from; code <= to; ++code) {
        urls.push_back(ReplaceAll(trimmed, kWildcard, std::string(1, static_cast<char>(code))));
    }
    return urls;
}

std::variant<std::monostate, BatchProblem> CheckNewBatchUrl(const std::vector<std::string>& list,
                                                            std::string_view url) {
    const std::string trimmed = TrimControl(url);
    if (trimmed.empty()) {
        return Problem("网址不能为空", BatchProblem::Box::Url);
    }
    if (std::find(list.begin(), list.end(), trimmed) != list.end()) {
        return Problem("该网址已经在列表中存在", BatchProblem::Box::Url);
    }
    return std::monostate{};
}

std::vector<std::string> ParseCommaText(std::string_view text) {
    std::vector<std::string> items;
    std::size_t i = 0;
    const auto skipSeparators = [&] {
        while (i < text.size() && IsSeparator(text[i])) {
            ++i;
        }
    };
    skipSeparators();
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    item += '"';
                    ++i;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else {
                    item += text[i];
                }
            }
        }
        // Reads an unquoted item whole. Text directly behind a closing quote joins its item, so
        // "a"b gives ab.
        while (i < text.size() && !IsSeparator(text[i])) {
            item += text[i++];
        }
        items.push_back(std::move(item));
        // Skips a whole run of separators, so a,,b gives two items, not three; an empty item needs
        // a pair of quotes.
        skipSeparators();
    }
    return items;
}

std::string ToCommaText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty()) {
            text += ',';
        }
        // An empty item must be quoted, since ParseCommaText would otherwise skip it and the list
        // would come back shorter.
        const bool quote = item.empty() || std::any_of(item.begin(), item.end(), [](char c) {
                               return IsSeparator(c) || c == '"';
                           });
        text += quote ? '"' + ReplaceAll(item, "\"", "\"\"") + '"' : item;
    }
    return text;
}

} // namespace corvane::engines
