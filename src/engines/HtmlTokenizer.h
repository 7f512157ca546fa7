#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A small HTML tokenizer for the engine wizard: splits a page into tags,
// texts, comments and server-script blocks. No entity decoding, no tree; the
// page is GBK bytes. Any input ends in one linear pass: malformed markup
// shortens the result, it never loops or crashes.
namespace corvane::engines {

enum class HtmlItemKind { Tag, Text, Comment, ServerScript };

// One parameter of a tag: name, value without one pair of surrounding
// quotes, and the whole "name=value" text as written.
struct HtmlParam {
    std::string name;
    std::string value;
    std::string whole;
};

// Texts and names are views into the tokenized page, which must outlive the items.
struct HtmlItem {
    HtmlItemKind kind = HtmlItemKind::Text;
    // Text: the characters as they stand. Tag: everything between "<" and
    // ">". Comment: after "<!--", less the closing "--". Server script:
    // between "<%" and "%>".
    std::string_view text;
    std::size_t offset = 0; // where `text` starts in the page
    // Tags only: the name as written ("A", "/td", "!DOCTYPE").
    std::string_view name;
};

// The items of a page in page order. A page that holds none of "<html",
// "<script", "<body" (any case) is one text item. Empty texts are left out.
// A tag, comment or script block without its end stops the walk there.
std::vector<HtmlItem> TokenizeHtml(std::string_view page);

// The parameters of a tag, read when asked for: most tags never need them.
std::vector<HtmlParam> TagParams(const HtmlItem& tag);

// The parameters in the text of a tag after its name.
std::vector<HtmlParam> ParseTagParams(std::string_view afterName);

} // namespace corvane::engines
