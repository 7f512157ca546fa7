/*
 * Compares two links and turns what differs into a template. Both links are cut into tokens whose
 * concatenation is the link again, then compared position by position. LinkPattern writes the
 * result as a regular expression in which differing tokens become groups. NextPageTemplate instead
 * reads each differing token as a number within fixed text and puts a page-number expression in
 * its place. Links that do not line up give an empty string, which callers have to take as "no
 * template".
 */
#include "engines/LinkPattern.h"

#include "engines/TemplateEscape.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/TextClean.h"

#include <charconv>
#include <vector>

namespace corvane::engines {
namespace {

constexpr std::string_view kDigits = "(\\d+)";
// A differing part that is not a number: one token's worth of characters, so
// a match never runs into the next part of the address or across two links
// of a page. "_" stays allowed: it can be the second byte of a GBK character.
constexpr std::string_view kAnyValue = "([^\"'\\s<>&./=?]+)";
constexpr std::size_t kMaxDifferingTokens = 2;

bool IsSplitChar(char c) {
    return c == '&' || c == '.' || c == '/' || c == '=' || c == '?' || c == '_';
}

// Separators are tokens of their own, so joining the tokens restores the link: "show.php?id=12"
// gives "show", ".", "php", "?", "id", "=", "12". The walk goes by GBK character because a second
// byte can have the value of "_", which must not split the character.
std::vector<std::string> SplitLinkTokens(std::string_view link) {
    std::vector<std::string> tokens;
    std::string current;
    for (std::size_t i = 0; i < link.size();) {
        const std::size_t width = GbkCharWidth(static_cast<unsigned char>(link[i]));
        if (width == 1 && IsSplitChar(link[i])) {
            if (!current.empty()) {
                tokens.push_back(std::move(current));
                // A moved-from string has no specified content, so it is cleared before it
                // collects the next token.
                current.clear();
            }
            tokens.emplace_back(1, link[i]);
        } else {
            current.append(link.substr(i, width));
        }
        i += width;
    }
    if (!current.empty()) {
        tokens.push_back(std::move(current));
    }
    return tokens;
}

// The tokens of two links and where they differ; nullopt when the links do
// not line up (equal, other token counts, too many differences).
struct TokenDiff {
    std::vector<std::string> a;
    std::vector<std::string> b;
    std::vector<std::size_t> differing;
};

std::optional<TokenDiff> DiffLinks(std::string_view a, std::string_view b) {
    if (a == b) {
        return std::nullopt;
    }
    TokenDiff diff{SplitLinkTokens(a), SplitLinkTokens(b), {}};
    // Tokens are paired by index with no realignment, so one extra parameter in either link means
    // no match.
    if (diff.a.size() != diff.b.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < diff.a.size(); ++i) {
        if (diff.a[i] != diff.b[i]) {
            diff.differing.push_back(i);
        }
    }
    if (diff.differing.empty() || diff.differing.size() > kMaxDifferingTokens) {
        return std::nullopt;
    }
    return diff;
}

std::size_t DigitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    return end - from;
}

} // namespace

std::optional<long long> ReadDecimal(std::string_view digits) {
    long long value = 0;
    const char* end = digits.data() + digits.size();
    // from_chars stops at the first character it cannot use, so "12a" is caught by ptr != end; a
    // number too large for long long is reported through ec.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// "show.php?id=12" and "show.php?id=15" give "show.php\?id=(\d+)". The indexes in differing
// ascend, so the single cursor next is enough to recognise each differing token as the loop
// reaches it.
std::string LinkPattern(std::string_view a, std::string_view b) {
    const auto diff = DiffLinks(a, b);
    if (!diff) {
        return {};
    }
    std::string pattern;
    for (std::size_t i = 0, next = 0; i < diff->a.size(); ++i) {
        const std::string& token = diff->a[i];
        if (next < diff->differing.size() && diff->differing[next] == i) {
            ++next;
            // Both sides must be digits: "12" against "new" takes the wider group, since "(\d+)"
            // would miss the second link.
            pattern += IsAllDigits(token) && IsAllDigits(diff->b[i]) ? kDigits : kAnyValue;
        } else {
            pattern += token == "." ? token : RegexLiteral(token);
        }
    }
    return pattern;
}

std::optional<DifferingNumber> NumberPattern(std::string_view a, std::string_view b) {
    std::size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common]) {
        ++common;
    }
    // Shared leading digits belong to the number: "p10" and "p11" have "p1" in common, and without
    // this step the result would be 0 and 1 after "p1".
    while (common > 0 && a[common - 1] >= '0' && a[common - 1] <= '9') {
        --common;
    }
    const std::size_t digitsA = DigitRun(a, common);
    const std::size_t digitsB = DigitRun(b, common);
    const auto first = ReadDecimal(a.substr(common, digitsA));
    const auto second = ReadDecimal(b.substr(common, digitsB));
    const std::string_view suffix = a.substr(common + digitsA);
    // Each side needs at least one digit at that place, so "list" against "list2" fails because
    // the empty run is no number. Equal numbers are accepted here; NextPageTemplate deals with
    // them.
    if (!first || !second || suffix != b.substr(common + digitsB)) {
        return std::nullopt;
    }
    return DifferingNumber{std::string(a.substr(0, common)), *first, *second, std::string(suffix)};
}

// Solves page * step + start for pages 1 and 2, hence start = first - step. For 5 and 8 the step
// is 3 and the start 2, giving "<(PAGENUM)*3+2>"; 10 and 20 have start 0 and give
// "<(PAGENUM)*10>".
std::string PageNumberExpression(long long first, long long second) {
    if (second <= first) {
        return {};
    }
    const long long step = second - first;
    const long long start = first - step;
    if (step == 1 && start == 0) {
        return "(PAGENUM)";
    }
    std::string expression = "<(PAGENUM)";
    if (step != 1) {
        expression += "*" + std::to_string(step);
    }
    // Only a positive start needs a written sign, as to_string brings the minus of a negative one.
    if (start > 0) {
        expression += "+";
    }
    if (start != 0) {
        expression += std::to_string(start);
    }
    return expression + ">";
}

std::string LastPathPart(std::string_view address) {
    // The query is cut first so that a "/" inside it is not taken for a path separator:
    // "/a/list.asp?d=x/y" gives "list.asp".
    const std::string_view path = address.substr(0, address.find('?'));
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The address must be that of list page 1, because its numbers are taken as the values for page 1
// and the target's as those for page 2. "list.asp?page=1" with target "?page=2" ends in
// "list.asp?page=(PAGENUM)".
std::string NextPageTemplate(std::string_view pageAddress, std::string_view nextTarget) {
    std::string target(nextTarget);
    if (target.starts_with('?')) {
        target = LastPathPart(pageAddress) + target;
    }
    target = ResolveLink(pageAddress, target);
    const auto diff = DiffLinks(pageAddress, target);
    if (!diff) {
        return {};
    }
    std::vector<std::string> tokens = diff->b;
    bool paged = false;
    for (std::size_t index : diff->differing) {
        const auto number = NumberPattern(diff->a[index], diff->b[index]);
        if (!number) {
            return {};
        }
        // Tokens such as "07" and "7" differ in spelling but not in value; the target's spelling
        // stays and does not count as paging.
        if (number->first == number->second) {
            continue;
        }
        const std::string expression = PageNumberExpression(number->first, number->second);
        // A number that falls, as in a link back to an earlier page, rejects the whole template.
        if (expression.empty()) {
            return {};
        }
        tokens[index] = number->prefix + expression + number->suffix;
        paged = true;
    }
    if (!paged) {
        return {};
    }
    std::string result;
    for (const std::string& token : tokens) {
        result += token;
    }
    return result;
}

} // namespace corvane::engines
