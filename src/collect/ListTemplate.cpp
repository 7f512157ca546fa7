/*
 * Applies an engine's list template to a fetched page. The template is split into parts, each
 * part's expression is run over the page to build links, and the links are resolved against the
 * page address, filtered and freed of duplicates. A separate function reads the page count from a
 * page with a similar two-part template. Apart from their arguments, the functions share no state.
 */
#include "collect/ListTemplate.h"

#include "expr/ExprParser.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/Regex.h"
#include "templates/TextClean.h"
#include "templates/UrlTemplate.h"

#include <set>
#include <string_view>

namespace corvane::collect {
namespace {

// Splits at the first marker; the second text is empty when it is absent.
std::pair<std::string, std::string> SplitOnce(const std::string& text, std::string_view marker) {
    const std::size_t at = GbkFind(text, marker);
    if (at == std::string::npos) {
        return {text, std::string()};
    }
    return {text.substr(0, at), text.substr(at + marker.size())};
}

} // namespace

std::vector<ListTemplatePart> ParseListTemplate(const std::string& listTemplate) {
    std::vector<ListTemplatePart> parts;
    for (const std::string& piece : SplitText(listTemplate, "$$")) {
        // The link template is cut off first, so a "$N$" behind "||" stays part of it. For example
        // "a(\d+)$N$old||/c/(ID)" gives the expression "a(\d+)", the exclusion "old" and the link
        // template "/c/(ID)".
        auto [head, linkTemplate] = SplitOnce(piece, "||");
        auto [expression, exclusion] = SplitOnce(head, "$N$");
        parts.push_back({std::move(expression), std::move(linkTemplate), std::move(exclusion)});
    }
    return parts;
}

std::vector<std::string> FindListLinks(const ListTemplatePart& part, const std::string& page) {
    std::vector<std::string> links;
    RegexScan scan(part.expression, page);
    while (scan.Next()) {
        if (part.linkTemplate.empty()) {
            links.push_back(CleanLink(scan.Group(0)));
            continue;
        }
        // The id is put in before BuildPageUrl runs, so that call sees "/c/42" and not "/c/(ID)"
        // when group 1 is 42.
        std::string link =
            BuildPageUrl(ReplaceAll(part.linkTemplate, "(ID)", CleanLink(scan.Group(1))), 0);
        // The match becomes the first address of the entry: "/a/7" with the template "^/b/(ID)"
        // gives "/a/7^/b/7".
        if (link.starts_with('^')) {
            link = CleanLink(scan.Group(0)) + link;
        }
        links.push_back(std::move(link));
    }
    return links;
}

std::vector<std::string> ListPageAddresses(const std::string& listTemplate, const std::string& page,
                                           const std::string& pageAddress) {
    std::vector<std::string> addresses;
    std::set<std::string> seen;
    for (const ListTemplatePart& part : ParseListTemplate(listTemplate)) {
        for (const std::string& link : FindListLinks(part, page)) {
            std::string address = ResolveLink(pageAddress, link);
            // The exclusion is looked for in the resolved address, so it can also match text that
            // came from the page address.
            const bool excluded =
                !part.exclusion.empty() && GbkFind(address, part.exclusion) != std::string::npos;
            // An excluded address is not entered in the set, so a later part without that
            // exclusion can still add it. The set spans all parts, and the first find decides the
            // position.
            if (!excluded && seen.insert(address).second) {
                addresses.push_back(std::move(address));
            }
        }
    }
    return addresses;
}

std::optional<int> PageCountFromPage(const std::string& pageCountTemplate,
                                     const std::string& page) {
    auto [expression, valueExpression] = SplitOnce(pageCountTemplate, "||");
    if (expression.empty()) {
        return std::nullopt;
    }
    RegexScan scan(expression, page);
    // Only the first match counts; later ones on the page are not looked at.
    if (!scan.Next()) {
        return std::nullopt;
    }
    std::string value(scan.Group(1));
    if (!valueExpression.empty()) {
        // With group 1 as 95, the value expression "((ID)+9)/10" is evaluated as "(95+9)/10".
        value = EvaluateToText(ReplaceAll(valueExpression, "(ID)", value));
    }
    return DigitsToInt(value);
}

} // namespace corvane::collect
