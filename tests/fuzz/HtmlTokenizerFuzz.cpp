// The wizard's tokenizer on any bytes: items lie inside the page, in page
// order, and every tag's parameters can be read.
#include "FuzzInput.h"
#include "engines/HtmlTokenizer.h"

#include <string_view>

using corvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    std::size_t end = 0;
    for (const auto& item : corvane::engines::TokenizeHtml(page)) {
        Require(item.offset >= end);
        Require(item.offset + item.text.size() <= page.size());
        Require(item.text.data() == page.data() + item.offset);
        end = item.offset + item.text.size();
        if (item.kind == corvane::engines::HtmlItemKind::Tag) {
            for (const auto& param : corvane::engines::TagParams(item)) {
                Require(param.whole.size() <= item.text.size());
            }
        }
    }
    return 0;
}
