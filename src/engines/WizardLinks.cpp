/*
 * Turns the items of a list page into links and works out from them a company link template, a
 * list URL template and a page count. CollectLinks runs first: it feeds the items in page order to
 * a LinkWalk, and the PageLinks it returns is the input of the other three functions. Choices by
 * text read texts and targets at the same index, while searches by address alone read allTargets,
 * which also holds targets that never got a text.
 */
#include "engines/WizardLinks.h"

#include "base/AsciiText.h"

#include "base/DebugLog.h"
#include "engines/FieldRows.h"
#include "engines/LinkPattern.h"
#include "engines/TemplateEscape.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/Regex.h"
#include "templates/TextClean.h"
#include "templates/UrlTemplate.h"

#include <algorithm>
#include <optional>

namespace corvane::engines {
namespace {

// Counted in GBK bytes, two to a Chinese character: a text of two such characters (4 bytes) is
// short, one of three (6) is not.
constexpr std::size_t kShortLinkText = 5;
constexpr std::string_view kPageNum = "(PAGENUM)";
// Keeps the page found within an int, to which HighestListPage casts it.
constexpr long long kMaxPageCount = 1000000;

bool IsOneOf(const std::string& word, const std::vector<std::string>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The first '...' string of an onClick value that looks like an address.
std::string QuotedAddress(std::string_view value) {
    // For open('list','a.asp?id=1') the pair around list holds neither mark, so the search resumes
    // behind its closing quote and returns a.asp?id=1.
    std::size_t open = value.find('\'');
    while (open != std::string_view::npos) {
        const std::size_t close = value.find('\'', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view quoted = value.substr(open + 1, close - open - 1);
        if (quoted.find_first_of(".?") != std::string_view::npos) {
            return std::string(quoted);
        }
        open = value.find('\'', close + 1);
    }
    return {};
}

// A small state machine fed with tags and texts in page order. currentTag_ is the last tag that is
// not formatting, target_ the address still waiting for a text, and tagAtLastText_ what
// currentTag_ was when the previous text came.
class LinkWalk {
public:
    LinkWalk(const std::vector<std::string>& formattingTags, const LogLine& debugLine)
        : formattingTags_(formattingTags), debugLine_(debugLine) {}

    void Tag(const HtmlItem& item) {
        const std::string name = AsciiLower(item.name);
        if (!IsOneOf(name, formattingTags_)) {
            currentTag_ = name;
        }
        if (name != "a") {
            return;
        }
        // Cleared for each new link, so that one without an address cannot inherit the target of
        // an earlier link that had no text.
        target_.clear();
        for (const HtmlParam& param : TagParams(item)) {
            if (AsciiLower(TrimControl(param.name)) == "href") {
                target_ = param.value;
            } else if (param.name == "onClick" && target_ == "#") {
                target_ = QuotedAddress(param.value);
            }
        }
        if (!target_.empty()) {
            links_.allTargets.push_back(target_);
        }
    }

    void Text(const HtmlItem& item) {
        const std::string text = TrimControl(item.text);
        if (debugLine_) {
            debugLine_(text + "," + target_ + "," + currentTag_);
        }
        // With AB inside a link and CD after its closing tag, the first text leaves tagAtLastText_
        // at "a" and the second finds "/a" in currentTag_, so the link's text becomes ABCD. This
        // has to be tested before tagAtLastText_ is overwritten.
        if (tagAtLastText_ == "a" && currentTag_.find('/') != std::string::npos &&
            !links_.texts.empty() && links_.texts.back().size() <= kShortLinkText) {
            links_.texts.back() += text;
        }
        tagAtLastText_ = currentTag_;
        if (currentTag_ == "a" && !target_.empty() && !text.empty()) {
            links_.texts.push_back(text);
            links_.targets.push_back(target_);
            // With both cleared, later text in the same link, behind a formatting tag, does not
            // make a second entry.
            currentTag_.clear();
            target_.clear();
        }
    }

    PageLinks Result() { return std::move(links_); }

private:
    const std::vector<std::string>& formattingTags_;
    const LogLine& debugLine_;
    std::string currentTag_;
    std::string tagAtLastText_;
    std::string target_;
    PageLinks links_;
};

std::size_t CountFitting(const std::string& pattern, const std::vector<std::string>& targets) {
    // The group keeps ^ and $ bound to the whole pattern even if it holds a | at its top level.
    const std::string anchored = "^(?:" + pattern + ")$";
    return static_cast<std::size_t>(
        std::count_if(targets.begin(), targets.end(), [&anchored](const std::string& target) {
            return RegexFound(anchored, target);
        }));
}

bool IsNextPageText(const std::string& text) {
    static const std::vector<std::string> words = {Utf8ToGbk("下页"), "2", "3",
                                                   Utf8ToGbk("下一页")};
    return ContainsAnyWord(text, words);
}

// Targets that continue the page's own file name ("list.asp" ->
// "list.asp?page=2"), each search going on from the target tried last.
std::string FromContinuingTargets(const PageLinks& links, std::string_view address) {
    const std::string fileName = LastPathPart(address);
    // An empty prefix would fit every target, so an address without a file name ends here.
    if (fileName.empty()) {
        return {};
    }
    std::string prefix = fileName;
    for (const std::string& target : links.allTargets) {
        if (!target.starts_with(prefix) || target == fileName || target == address) {
            continue;
        }
        std::string urlTemplate = NextPageTemplate(address, target);
        if (!urlTemplate.empty()) {
            return urlTemplate;
        }
        // If list.asp?c=1 gives no template, only targets that go on from it, such as
        // list.asp?c=1&p=2, are tried next.
        prefix = target;
    }
    return {};
}

// A list URL template as a regular expression: each "(PAGENUM)" and
// "<expression>" becomes a number group; `expressions` receives them in order.
std::string PageGroupsPattern(const std::string& urlTemplate,
                              std::vector<std::string>& expressions) {
    std::string pattern = "^";
    std::size_t literalStart = 0;
    std::size_t i = 0;
    // Closes the literal run before i, adds one number group for the placeholder up to end, and
    // restarts both positions behind it. Groups and expressions thus stay in step: group 1 belongs
    // to expressions.front().
    const auto group = [&](std::size_t end) {
        pattern +=
            RegexLiteral(std::string_view(urlTemplate).substr(literalStart, i - literalStart));
        pattern += "(\\d+)";
        expressions.push_back(urlTemplate.substr(i, end - i));
        literalStart = i = end;
    };
    while (i < urlTemplate.size()) {
        const std::size_t close = urlTemplate.find('>', i);
        if (urlTemplate.compare(i, kPageNum.size(), kPageNum) == 0) {
            group(i + kPageNum.size());
        } else if (urlTemplate[i] == '<' && close != std::string::npos) {
            group(close + 1);
        } else {
            ++i;
        }
    }
    return pattern + RegexLiteral(std::string_view(urlTemplate).substr(literalStart)) + "$";
}

// The page whose expression gives `value`, for expressions linear in the page.
std::optional<long long> PageOfValue(const std::string& expression, long long value) {
    // If an expression gives -20 for page 0 and 0 for page 1, the step is 20: the value 60 gives
    // (60 + 20) / 20 = page 4, while 50 leaves a remainder and gives none. A result that is not a
    // number makes std::stoll throw, which HighestListPage catches.
    const long long atZero = std::stoll(BuildPageUrl(expression, 0));
    const long long step = std::stoll(BuildPageUrl(expression, 1)) - atZero;
    if (step <= 0 || (value - atZero) % step != 0) {
        return std::nullopt;
    }
    return (value - atZero) / step;
}

} // namespace

PageLinks CollectLinks(const std::vector<HtmlItem>& items,
                       const std::vector<std::string>& formattingTags, const LogLine& debugLine) {
    LinkWalk walk(formattingTags, debugLine);
    for (const HtmlItem& item : items) {
        if (item.kind == HtmlItemKind::Tag) {
            walk.Tag(item);
        } else if (item.kind == HtmlItemKind::Text) {
            walk.Text(item);
        }
    }
    return walk.Result();
}

CompanyLinks DeriveCompanyLinkTemplate(const PageLinks& links,
                                       const std::vector<std::string>& companyWords) {
    std::vector<std::string> companyTargets;
    for (std::size_t i = 0; i < links.texts.size(); ++i) {
        if (links.texts[i].size() > kShortLinkText &&
            ContainsAnyWord(links.texts[i], companyWords)) {
            companyTargets.push_back(links.targets[i]);
        }
    }
    CompanyLinks best;
    std::size_t bestFit = 0;
    // Starts at 1 to pair each target with the one before it: three targets give two pairs, and
    // fewer than two leave best empty.
    for (std::size_t i = 1; i < companyTargets.size(); ++i) {
        const std::string pattern =
            TrimControl(LinkPattern(companyTargets[i - 1], companyTargets[i]));
        if (pattern.empty()) {
            continue;
        }
        const std::size_t fit = CountFitting(pattern, companyTargets);
        if (fit > bestFit) {
            bestFit = fit;
            best = {pattern, companyTargets[i - 1], companyTargets[i]};
        }
    }
    return best;
}

int HighestListPage(const PageLinks& links, std::string_view address,
                    const std::string& listUrlTemplate) {
    long long highest = 1;
    try {
        std::vector<std::string> expressions;
        const std::string pattern = PageGroupsPattern(listUrlTemplate, expressions);
        for (const std::string& target : links.allTargets) {
            // A target that is only a query, such as ?page=3, gets the last path part of the
            // page's address in front before it is resolved.
            const std::string url = ResolveLink(
                address, target.starts_with('?') ? LastPathPart(address) + target : target);
            RegexScan scan(pattern, url);
            if (expressions.empty() || !scan.Next()) {
                continue;
            }
            const auto value = ReadDecimal(scan.Group(1));
            const auto page = value ? PageOfValue(expressions.front(), *value) : std::nullopt;
            // Only the first group is turned into a page; rebuilding the URL from that page and
            // comparing drops links whose other numbers disagree.
            if (page && *page > highest && *page <= kMaxPageCount &&
                BuildPageUrl(listUrlTemplate, *page) == url) {
                highest = *page;
            }
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("wizard page count: ") + error.what());
    }
    return static_cast<int>(highest);
}

std::string DeriveListUrlTemplate(const PageLinks& links, std::string_view address,
                                  const std::function<std::string()>& askNextPage) {
    for (std::size_t i = 0; i < links.texts.size(); ++i) {
        if (IsNextPageText(links.texts[i])) {
            std::string urlTemplate = NextPageTemplate(address, links.targets[i]);
            if (!urlTemplate.empty()) {
                return urlTemplate;
            }
        }
    }
    std::string urlTemplate = FromContinuingTargets(links, address);
    // The question comes last, when the links gave nothing, and an empty function skips it.
    if (urlTemplate.empty() && askNextPage) {
        const std::string nextPage = TrimControl(askNextPage());
        if (!nextPage.empty()) {
            urlTemplate = NextPageTemplate(address, nextPage);
        }
    }
    return urlTemplate;
}

} // namespace corvane::engines
