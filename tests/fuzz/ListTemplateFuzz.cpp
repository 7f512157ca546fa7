// List templates and page-count templates on any list page: links, or
// RegexError / ExprError for a template that cannot work.
#include "FuzzInput.h"
#include "collect/ListTemplate.h"
#include "expr/ExprParser.h"
#include "templates/Regex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // list template, page
    const auto texts = corvane::fuzz::SplitInput(data, size, 2);
    for (const auto& part : corvane::collect::ParseListTemplate(texts[0])) {
        try {
            corvane::collect::FindListLinks(part, texts[1]);
        } catch (const corvane::RegexError&) {
        } catch (const corvane::ExprError&) {
        }
    }
    try {
        corvane::collect::PageCountFromPage(texts[0], texts[1]);
    } catch (const corvane::RegexError&) {
    } catch (const corvane::ExprError&) {
    }
    return 0;
}
