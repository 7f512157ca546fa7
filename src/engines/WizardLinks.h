#pragma once

#include "engines/HtmlTokenizer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The links of a company-list page and the two templates the engine wizard
// derives from them. Texts are GBK.
namespace corvane::engines {

struct PageLinks {
    std::vector<std::string> texts;      // the text of each link
    std::vector<std::string> targets;    // its href, parallel to texts
    std::vector<std::string> allTargets; // every href of the page, in order
};

using LogLine = std::function<void(const std::string& line)>;

// Walks the items of a page: an "a" tag sets the current target (its href,
// or for href="#" the first quoted address in onClick); the next non-empty
// text makes a link. Tags of `formattingTags` (lower case) inside a link do
// not end it, and a short link text takes the text after a closing tag.
// With `debugLine`, every text is logged as "text,target,tag".
PageLinks CollectLinks(const std::vector<HtmlItem>& items,
                       const std::vector<std::string>& formattingTags,
                       const LogLine& debugLine = {});

struct CompanyLinks {
    std::string linkTemplate; // a regular expression whose whole match is a link
    std::string first;        // the two targets it was made from
    std::string second;
};

// Links whose text holds a company word and is longer than 5 bytes are
// company links. Each two neighbouring company links give a link pattern;
// the pattern that fits the most company links wins (the first of equals),
// so a few navigation links ("公司简介") do not outvote the list itself.
CompanyLinks DeriveCompanyLinkTemplate(const PageLinks& links,
                                       const std::vector<std::string>& companyWords);

// The list URL template of the page at `address`: from a link whose text is
// a next-page word or a page number, else from a target that continues the
// page's own file name, else from the page-2 address `askNextPage` gives
// (empty: none). Empty when none lines up.
std::string DeriveListUrlTemplate(const PageLinks& links, std::string_view address,
                                  const std::function<std::string()>& askNextPage);

// The highest page the page's own links reach under the list URL template
// (a "尾页" link gives the last page); 1 when they reach none beyond page 1.
int HighestListPage(const PageLinks& links, std::string_view address,
                    const std::string& listUrlTemplate);

} // namespace corvane::engines
