/*
 * Cleans and splits GBK text and reads numbers from it. Extracted values go through CleanValue,
 * which chains StripTags, entity replacement, space collapsing, trimming and the final cut; link
 * text goes through the shorter CleanLink. Searches for separators, tags and entities rely on
 * GbkFind, while the byte loops look for values below 0x40, which cannot be the second byte of a
 * GBK character. The functions keep no state and report bad input through their return value, such
 * as an empty string, 1 or -1.
 */
#include "templates/TextClean.h"

#include "base/DebugLog.h"
#include "templates/GbkCodec.h"
#include "templates/Regex.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace corvane {
namespace {

constexpr std::string_view kNbsp = "&nbsp;";
constexpr std::string_view kFullWidthColon = "\xA3\xBA"; // "：" in GBK
constexpr std::string_view kFullWidthCaret = "\xA3\xDE"; // "＾" in GBK

// Not anchored, so an address anywhere in the text is enough. A name needs two dotted parts after
// its first label: "a.b.c" matches, "a.b" does not.
constexpr std::string_view kUrlPattern =
    R"(((http|ftp)://)?(((([\d]+\.)+){3}[\d]+(/[\w./]+)?)|([a-z]\w*((\.\w+)+){2,})([/][\w.~]*)*))";

bool IsControlOrSpace(char c) {
    // Where char is signed, bytes above 0x7F are negative; without the cast they would count as
    // control characters and GBK text would be trimmed away.
    return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII letters to lower case; double-byte characters (whose second byte may
// look like a letter) stay as they are.
void LowerAscii(std::string& text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // In the pair 0x81 0x41 the second byte equals "A"; lowering it would turn the pair into
        // another character.
        const std::size_t width = GbkCharWidth(static_cast<unsigned char>(text[pos]));
        if (width == 1 && text[pos] >= 'A' && text[pos] <= 'Z') {
            text[pos] = static_cast<char>(text[pos] - 'A' + 'a');
        }
        pos += width;
    }
}

// Appends the text outside "<...>" to `kept`; false when a tag is never closed.
bool RemoveMarkup(std::string_view text, std::string& kept) {
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = GbkFind(text, "<", pos);
        if (open == std::string_view::npos) {
            kept.append(text.substr(pos));
            return true;
        }
        kept.append(text.substr(pos, open - pos));
        const std::size_t close = GbkFind(text, ">", open + 1);
        if (close == std::string_view::npos) {
            // The text before the open tag is already in `kept` at this point, so a caller must
            // discard it on false.
            return false;
        }
        // The first ">" closes the tag, whatever lies between; a ">" outside a tag is kept as
        // text.
        pos = close + 1;
    }
}

} // namespace

std::string TrimControl(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsControlOrSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsControlOrSpace(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` has no length to step over, so the loop below could not move forward.
    if (from.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    for (std::size_t hit = GbkFind(text, from, pos); hit != std::string_view::npos;
         hit = GbkFind(text, from, pos)) {
        result.append(text.substr(pos, hit - pos));
        result.append(to);
        // The search resumes in the source text behind the hit, so inserted text is not searched
        // again and `to` may contain `from`. Replacing "aa" by "b" in "aaa" gives "ba".
        pos = hit + from.size();
    }
    result.append(text.substr(pos));
    return result;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        if (!text.empty()) {
            pieces.emplace_back(text);
        }
        return pieces;
    }
    std::string_view rest = text;
    // "a||||b" gives "a", "" and "b". For "a||" the rest is empty once the separator is removed,
    // so the loop ends without a trailing piece.
    while (!rest.empty()) {
        const std::size_t hit = GbkFind(rest, separator);
        if (hit == std::string_view::npos) {
            pieces.emplace_back(rest);
            break;
        }
        pieces.emplace_back(rest.substr(0, hit));
        rest.remove_prefix(hit + separator.size());
    }
    return pieces;
}

std::string PickElement(std::string_view text, std::size_t n) {
    // An empty element and a position past the end look the same: "a^^c" gives empty for 1 and for
    // 9.
    return ListItemOrEmpty(SplitText(text, "^"), n);
}

std::string ListItemOrEmpty(const std::vector<std::string>& list, std::size_t index) {
    return index < list.size() ? list[index] : std::string();
}

std::string EscapeValueSeparator(std::string_view text) {
    // The byte of "^" can also be the second byte of a GBK character; ReplaceAll goes by
    // characters and leaves those intact.
    return ReplaceAll(text, "^", kFullWidthCaret);
}

std::string CleanValue(std::string_view text, std::size_t limit) {
    // "&nbsp;" becomes a space before the collapsing, so "a&nbsp; b" ends as "a b". The cut comes
    // last, so the limit applies to the cleaned bytes and not to markup.
    std::string value = ReplaceAll(StripTags(text), kNbsp, " ");
    value = CollapseSpaces(value);
    // Only a decoded "&lt;br&gt;;" can leave this behind once the tags are gone.
    value = TrimControl(ReplaceAll(value, "<br>;", "\r\n"));
    return GbkTruncate(value, limit);
}

std::string StripTags(std::string_view text) {
    if (GbkFind(text, "<") == std::string_view::npos) {
        return std::string(text);
    }
    std::string kept;
    kept.reserve(text.size());
    if (!RemoveMarkup(text, kept)) {
        return {};
    }
    // Lower-casing first lets "&LT;" be decoded as well. Decoding has to follow the tag removal,
    // or "&lt;b&gt;" would turn into a tag and vanish instead of staying as the text "<b>".
    LowerAscii(kept);
    kept = ReplaceAll(kept, "&quot;", "\"");
    kept = ReplaceAll(kept, "&lt;", "<");
    kept = ReplaceAll(kept, "&gt;", ">");
    return TrimControl(kept);
}

std::string CollapseSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // A space is compared with the last byte kept, not the last byte read, so two spaces with
        // a BEL between them also become one.
        if (c == '\a' || (c == ' ' && !result.empty() && result.back() == ' ')) {
            continue;
        }
        result.push_back(c);
    }
    return result;
}

std::string CleanLink(std::string_view text) {
    std::string link = TrimControl(text);
    link = ReplaceAll(link, "\"", "");
    link = ReplaceAll(link, "'", "");
    link = ReplaceAll(link, kNbsp, "");
    // Both cuts are needed when a match ran past the attribute: "a.htm>Home</a>" becomes
    // "a.htm>Home" at the "<" and then "a.htm" at the ">".
    if (const std::size_t open = GbkFind(link, "<"); open != std::string::npos) {
        link.resize(open);
    }
    if (const std::size_t close = GbkFind(link, ">"); close != std::string::npos) {
        link.resize(close);
    }
    return link;
}

std::string CheckUrl(std::string_view text) {
    try {
        return RegexFound(kUrlPattern, text) ? std::string(text) : std::string();
    } catch (const RegexError& error) {
        // A search that PCRE2 gives up on counts as no address.
        DebugLog(std::string("CheckUrl: ") + error.what());
        return {};
    }
}

int DigitsToInt(std::string_view text) {
    std::int64_t value = 0;
    bool any = false;
    for (const char c : text) {
        // Other characters are skipped, not treated as an end: "1,234" gives 1234 and "3-5" gives
        // 35.
        if (!IsDigit(c)) {
            continue;
        }
        any = true;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit value from overflowing, however long the text
        // is. "2147483648" returns 1.
        if (value > std::numeric_limits<int>::max()) {
            return 1;
        }
    }
    return any ? static_cast<int>(value) : 1;
}

int ToIntOrMinusOne(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Reached by empty text, blanks alone and a lone sign.
    if (pos == text.size()) {
        return -1;
    }
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos])) {
            return -1;
        }
        value = value * 10 + (text[pos] - '0');
        // One more than the largest int is let through because "-2147483648" needs it; the check
        // after the sign is applied rejects the same number without a minus.
        if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) {
            return -1;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max()) {
        return -1;
    }
    // Negative numbers are returned as they are, so the text "-1" cannot be told from a failure.
    return static_cast<int>(value);
}

bool IsAllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    // Callers that need a number must test for empty text themselves.
    return true;
}

std::string RemoveLabelMarks(std::string_view text) {
    std::string result = ReplaceAll(text, ":", "");
    // The two bytes of this colon can also meet across two neighbouring characters; the
    // character-wise search does not take that for a colon.
    result = ReplaceAll(result, kFullWidthColon, "");
    result = ReplaceAll(result, " ", "");
    return ReplaceAll(result, kNbsp, "");
}

std::string ElapsedText(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const long long seconds =
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    // 3725 seconds give "1:2:5". Hours are not wrapped into days: 90000 seconds give "25:0:0".
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60) + ":" +
           std::to_string(seconds % 60);
}

} // namespace corvane
