// The list-address builder as a crawler uses it: keyword and region first,
// then the page number and "<expression>" parts.
#include "FuzzInput.h"
#include "expr/ExprParser.h"
#include "templates/UrlTemplate.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // template, keyword, region, the site's region code, page number
    const auto texts = corvane::fuzz::SplitInput(data, size, 5);
    corvane::KeyRegionContext context;
    context.keywordRun = !texts[1].empty();
    context.keyword = texts[1];
    context.region = texts[2];
    const std::string code = texts[3];
    context.lookupRegionCode = [code](std::string_view, int) {
        if (code == "throw") {
            throw std::runtime_error("no region table");
        }
        return code;
    };
    const auto page = static_cast<long long>(corvane::fuzz::SmallNumber(texts[4], 100000));
    try {
        corvane::BuildPageUrl(corvane::SubstituteKeyRegion(texts[0], 7, context), page);
    } catch (const corvane::ExprError&) {
    }
    return 0;
}
