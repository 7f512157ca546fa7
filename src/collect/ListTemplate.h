#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvane::collect {

// One "$$"-separated part of a list template: an expression, optionally
// "||" and a link template, optionally "$N$" and an exclusion text.
struct ListTemplatePart {
    std::string expression;
    std::string linkTemplate; // empty: the whole match is the link
    std::string exclusion;    // empty: nothing excluded
};

std::vector<ListTemplatePart> ParseListTemplate(const std::string& listTemplate);

// The links one part finds on a list page, first match to last, as found
// (before resolution against the page address). A link template's "(ID)"
// takes group 1, page placeholders get page 0, and a leading "^" puts the
// whole match in front (a multi-address entry). Throws RegexError when the
// expression does not compile and ExprError for a bad expression in the
// link template.
std::vector<std::string> FindListLinks(const ListTemplatePart& part, const std::string& page);

// The company-page addresses a crawler queues from one list page: the links
// of every part, resolved against the page address, without those holding
// their part's exclusion text, each address once. Throws as FindListLinks.
std::vector<std::string> ListPageAddresses(const std::string& listTemplate, const std::string& page,
                                           const std::string& pageAddress);

// The page count a keyword engine's first list page shows, read with the
// page-count template (a regular expression, optionally "||" and an
// expression over "(ID)"); nothing when the expression does not match.
std::optional<int> PageCountFromPage(const std::string& pageCountTemplate, const std::string& page);

} // namespace corvane::collect
