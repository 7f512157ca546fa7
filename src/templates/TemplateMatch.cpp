/*
 * Applies field templates to page text and returns what they extract. GetMatch and MatchRaw both
 * go through FirstAlternative, which splits the template and sends a delimiter pair to TextBetween
 * and a regular expression to JoinMatches. On the GetMatch path values pass through CleanValue and
 * expression errors are logged and swallowed; on the MatchRaw path text stays as found and errors
 * reach the caller. FieldTemplateProblem compiles the expressions without searching a page, so a
 * template can be checked before use.
 */
#include "templates/TemplateMatch.h"

#include "base/DebugLog.h"
#include "templates/GbkCodec.h"
#include "templates/Regex.h"
#include "templates/TextClean.h"

#include <exception>
#include <optional>

namespace corvane {
namespace {

constexpr std::string_view kPairMarker = "(:SP:)";
constexpr std::string_view kAlternativeSeparator = "||";

// Steps shared by the cleaned and the raw delimiter pair: the text after the
// first left delimiter and before the next right delimiter.
std::optional<std::string_view> TextBetween(std::string_view text, std::string_view pair,
                                            std::size_t iStart) {
    // iStart is 1-based, so 0 means no marker. The marker is not looked for again here; the
    // caller's position decides where the pair is split.
    if (text.empty() || pair.empty() || iStart == 0 || iStart > pair.size()) {
        return std::nullopt;
    }
    const std::string_view left = pair.substr(0, iStart - 1);
    // For "<b>(:SP:)</b>" iStart is 4: the left part is the 3 bytes "<b>", and the right part
    // starts at 3 + 6 = 9 with "</b>".
    const std::size_t rightStart = iStart - 1 + kPairMarker.size();
    const std::string_view right = rightStart < pair.size() ? pair.substr(rightStart) : "";
    // Both delimiters are required; a pair with one side empty finds nothing.
    if (left.empty() || right.empty()) {
        return std::nullopt;
    }
    const std::size_t leftAt = GbkFind(text, left);
    if (leftAt == std::string_view::npos) {
        return std::nullopt;
    }
    // The right delimiter is sought only behind the left one, so both may be the same text, such
    // as a quote. If it is missing there, no later left delimiter is tried.
    const std::string_view rest = text.substr(leftAt + left.size());
    const std::size_t rightAt = GbkFind(rest, right);
    if (rightAt == std::string_view::npos) {
        return std::nullopt;
    }
    return rest.substr(0, rightAt);
}

// One value per match, "^"-joined; n matches give n values, empty ones included.
template <typename ValueFn>
std::string JoinMatches(std::string_view text, std::string_view regex, ValueFn valueOf) {
    std::string joined;
    RegexScan scan(regex, text);
    while (scan.Next()) {
        // A "^" goes before each value and the first is erased afterwards. Testing for an empty
        // string instead would lose leading empty values: two empty matches build "^^" and return
        // "^".
        joined += '^';
        joined += valueOf(scan);
    }
    if (!joined.empty()) {
        joined.erase(0, 1);
    }
    return joined;
}

// Tries the alternatives of a field template in order; the first non-empty result wins.
template <typename PairFn, typename RegexFn>
std::string FirstAlternative(std::string_view fieldTemplate, PairFn applyPair, RegexFn applyRegex) {
    std::string result;
    // The split comes before any look at the alternatives, so a "||" inside a regular expression
    // also divides it.
    for (const std::string& alternative : SplitText(fieldTemplate, kAlternativeSeparator)) {
        const std::size_t marker = GbkFind(alternative, kPairMarker);
        // GbkFind counts from 0 and the pair functions from 1, hence the + 1.
        result = marker != std::string::npos ? applyPair(alternative, marker + 1)
                                             : applyRegex(alternative);
        // One empty match gives "" and moves on to the next alternative, but two give "^", which
        // counts as a result and stops the search.
        if (!result.empty()) {
            break;
        }
    }
    return result;
}

} // namespace

std::string GetMatch(std::string_view sHtml, std::string_view sData, std::size_t iLen) {
    if (sHtml.empty() || sData.empty()) {
        return {};
    }
    return FirstAlternative(
        sData,
        [&](std::string_view pair, std::size_t iStart) {
            return GetMatchMB2(sHtml, pair, iStart, iLen);
        },
        [&](std::string_view regex) { return GetMatchMB(sHtml, regex, iLen); });
}

std::string GetMatchMB(std::string_view sHtml, std::string_view sData, std::size_t iLen) {
    // A template like "a||||b" holds an empty alternative, which arrives here as sData. As an
    // expression it would match at every position: a 3-byte text would give "^^^", and that would
    // win over later alternatives.
    if (sHtml.empty() || sData.empty()) {
        return {};
    }
    try {
        return JoinMatches(sHtml, sData, [iLen](const RegexScan& match) {
            return CleanValue(match.Group(1), iLen);
        });
    } catch (const std::exception& error) {
        // A broken alternative yields nothing so the next one is tried.
        DebugLog(std::string("GetMatchMB: ") + error.what());
        return {};
    }
}

std::string GetMatchMB2(std::string_view sHtml, std::string_view sData, std::size_t iStart,
                        std::size_t iLen) {
    const auto between = TextBetween(sHtml, sData, iStart);
    // Delimiters that are not found and delimiters with nothing between them both give the empty
    // string.
    return between ? CleanValue(*between, iLen) : std::string();
}

std::string GetMatchMB3(const std::vector<std::string>& slResultList, std::string_view sData,
                        std::size_t iLen) {
    if (sData.empty() || slResultList.empty()) {
        return {};
    }
    for (const std::string& part : SplitText(sData, kAlternativeSeparator)) {
        const int index = ToIntOrMinusOne(part);
        // The first index inside the list decides, even if its block cleans to nothing. With three
        // blocks, "7||1" skips 7 and takes the second block; text that is not a number reads as -1
        // and is skipped.
        if (index >= 0 && static_cast<std::size_t>(index) < slResultList.size()) {
            return CleanValue(slResultList[static_cast<std::size_t>(index)], iLen);
        }
    }
    return {};
}

std::string FieldTemplateProblem(std::string_view sData) {
    std::size_t number = 0;
    for (const std::string& alternative : SplitText(sData, kAlternativeSeparator)) {
        // Counted before the skip, so the number reported is the position in the whole template,
        // pairs and empty alternatives included.
        ++number;
        if (alternative.empty() || GbkFind(alternative, kPairMarker) != std::string::npos) {
            continue;
        }
        try {
            // Constructing the scan is enough to compile the expression; Next is not called.
            RegexScan scan(alternative, std::string_view());
        } catch (const RegexError& error) {
            return "alternative " + std::to_string(number) + ": " + error.what();
        }
    }
    return {};
}

std::string MatchRaw(std::string_view text, std::string_view fieldTemplate) {
    if (text.empty() || fieldTemplate.empty()) {
        return {};
    }
    return FirstAlternative(
        fieldTemplate,
        [&](std::string_view pair, std::size_t iStart) {
            return MatchBetweenRaw(text, pair, iStart);
        },
        [&](std::string_view regex) { return MatchAllGroup1(text, regex); });
}

std::string MatchBetweenRaw(std::string_view text, std::string_view pair, std::size_t iStart) {
    const auto between = TextBetween(text, pair, iStart);
    return between ? std::string(*between) : std::string();
}

std::string MatchAllGroup1(std::string_view text, std::string_view regex) {
    if (text.empty() || regex.empty()) {
        return {};
    }
    return JoinMatches(text, regex, [](const RegexScan& match) { return match.Group(1); });
}

std::string MatchFirstGroup1(std::string_view text, std::string_view regex) {
    RegexScan scan(regex, text);
    // Only the first match counts: if its group 1 is empty the result is empty, even when a later
    // match has text.
    return scan.Next() ? CleanLink(scan.Group(1)) : std::string();
}

std::string MatchPairs(std::string_view text, std::string_view regex) {
    if (text.empty() || regex.empty()) {
        return {};
    }
    // Both halves are kept even when empty, so a match without a group 2 still ends in "||":
    // groups "a.htm" and "Red" give "a.htm||Red", "a.htm" alone gives "a.htm||".
    return JoinMatches(text, regex, [](const RegexScan& match) {
        return CleanLink(match.Group(1)) + "||" + CleanLink(match.Group(2));
    });
}

void MatchAllToList(std::string_view text, std::string_view regex, std::vector<std::string>* list) {
    if (list == nullptr || text.empty() || regex.empty()) {
        return;
    }
    // Clearing comes before compiling, so after a RegexError the list holds just the matches found
    // until then, none for a bad pattern. The text must not view an entry of this list, as
    // clearing destroys it.
    list->clear();
    RegexScan scan(regex, text);
    while (scan.Next()) {
        list->emplace_back(scan.Group(0));
    }
}

} // namespace corvane
