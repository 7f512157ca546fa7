#include "engines/HtmlTokenizer.h"

#include "base/AsciiText.h"

#include <array>

namespace corvane::engines {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// `needle` is lower case.
std::size_t FindIgnoringCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty() || text.size() < needle.size()) {
        return npos;
    }
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (AsciiLower(text[i]) != needle[0]) {
            continue;
        }
        std::size_t k = 1;
        while (k < needle.size() && AsciiLower(text[i + k]) == needle[k]) {
            ++k;
        }
        if (k == needle.size()) {
            return i;
        }
    }
    return npos;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A "<" opens markup only before a letter, "/", "!", "?" or "%"; "a < b" stays text.
bool OpensMarkup(std::string_view page, std::size_t lt) {
    if (lt + 1 >= page.size()) {
        return false;
    }
    const char next = page[lt + 1];
    return IsLetter(next) || next == '/' || next == '!' || next == '?' || next == '%';
}

// Finds the ">" that ends a tag whose inner text starts at `from`. A quote
// opens a quoted string only where a value starts (after "="), as browsers
// read it; a quote that is never closed is taken as a plain character.
// `unclosed` remembers quote characters that no longer occur in the rest of
// the page, so hostile input cannot make the walk quadratic.
class TagEndFinder {
public:
    explicit TagEndFinder(std::string_view page) : page_(page) {}

    std::size_t Find(std::size_t from) {
        bool valueStarts = false;
        for (std::size_t i = from; i < page_.size(); ++i) {
            const char c = page_[i];
            if (c == '>') {
                return i;
            }
            if (valueStarts && (c == '"' || c == '\'')) {
                const std::size_t close = ClosingQuote(c, i + 1);
                valueStarts = false;
                if (close != npos) {
                    i = close;
                }
                continue;
            }
            if (c == '=') {
                valueStarts = true;
            } else if (!IsSpace(c)) {
                valueStarts = false;
            }
        }
        return npos;
    }

private:
    std::size_t ClosingQuote(char quote, std::size_t from) {
        bool& gone = unclosed_[quote == '"' ? 0 : 1];
        if (gone) {
            return npos;
        }
        const std::size_t close = page_.find(quote, from);
        gone = close == npos;
        return close;
    }

    std::string_view page_;
    std::array<bool, 2> unclosed_{};
};

// The name of a tag: up to the first white space; a "/" after the first
// character ends it too, so "<br/>" is "br".
std::size_t TagNameLength(std::string_view inner) {
    std::size_t i = 0;
    while (i < inner.size() && !IsSpace(inner[i]) && !(i > 0 && inner[i] == '/')) {
        ++i;
    }
    return i;
}

bool HoldsMarkup(std::string_view page) {
    return FindIgnoringCase(page, "<html", 0) != npos ||
           FindIgnoringCase(page, "<script", 0) != npos ||
           FindIgnoringCase(page, "<body", 0) != npos;
}

class Walker {
public:
    explicit Walker(std::string_view page) : page_(page), tagEnd_(page) {}

    std::vector<HtmlItem> Run() {
        // Typical markup yields an item per dozen bytes or so.
        items_.reserve(page_.size() / 16);
        std::size_t pos = 0;
        while (pos < page_.size()) {
            const std::size_t lt = NextMarkup(pos);
            EmitText(pos, lt == npos ? page_.size() : lt);
            if (lt == npos) {
                break;
            }
            pos = ReadMarkup(lt);
        }
        return std::move(items_);
    }

private:
    std::size_t NextMarkup(std::size_t from) const {
        for (std::size_t lt = page_.find('<', from); lt != npos; lt = page_.find('<', lt + 1)) {
            if (OpensMarkup(page_, lt)) {
                return lt;
            }
        }
        return npos;
    }

    void EmitText(std::size_t begin, std::size_t end) {
        if (end > begin) {
            Emit(HtmlItemKind::Text, begin, end);
        }
    }

    HtmlItem& Emit(HtmlItemKind kind, std::size_t begin, std::size_t end) {
        HtmlItem& item = items_.emplace_back();
        item.kind = kind;
        item.offset = begin;
        item.text = page_.substr(begin, end - begin);
        return item;
    }

    // Reads the markup at `lt`; returns where the walk goes on (the page's
    // end when the markup has no end).
    std::size_t ReadMarkup(std::size_t lt) {
        if (page_.compare(lt + 1, 1, "%") == 0) {
            return ReadDelimited(HtmlItemKind::ServerScript, lt + 2, "%>");
        }
        if (page_.compare(lt + 1, 3, "!--") == 0) {
            return ReadDelimited(HtmlItemKind::Comment, lt + 4, "-->");
        }
        const std::size_t end = tagEnd_.Find(lt + 1);
        if (end == npos) {
            return page_.size();
        }
        HtmlItem& tag = Emit(HtmlItemKind::Tag, lt + 1, end);
        tag.name = tag.text.substr(0, TagNameLength(tag.text));
        const std::string lowerName = AsciiLower(tag.name);
        if (lowerName == "script" || lowerName == "style") {
            return ReadRawText(end + 1, "</" + lowerName);
        }
        return end + 1;
    }

    std::size_t ReadDelimited(HtmlItemKind kind, std::size_t begin, std::string_view closer) {
        const std::size_t end = page_.find(closer, begin);
        if (end == npos) {
            return page_.size();
        }
        Emit(kind, begin, end);
        return end + closer.size();
    }

    // Script and style bodies may hold "<" freely: they run to their end tag.
    std::size_t ReadRawText(std::size_t begin, const std::string& endTag) {
        const std::size_t end = FindIgnoringCase(page_, endTag, begin);
        if (end == npos) {
            return page_.size();
        }
        EmitText(begin, end);
        return end;
    }

    std::string_view page_;
    TagEndFinder tagEnd_;
    std::vector<HtmlItem> items_;
};

} // namespace

std::vector<HtmlParam> ParseTagParams(std::string_view s) {
    std::vector<HtmlParam> params;
    std::size_t i = 0;
    const auto skipSpace = [&s](std::size_t at) {
        while (at < s.size() && IsSpace(s[at])) {
            ++at;
        }
        return at;
    };
    while ((i = skipSpace(i)) < s.size()) {
        const std::size_t nameStart = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != '=') {
            ++i;
        }
        HtmlParam param;
        param.name.assign(s.substr(nameStart, i - nameStart));
        std::size_t at = skipSpace(i);
        if (at < s.size() && s[at] == '=') {
            at = skipSpace(at + 1);
            std::size_t end = at;
            if (at < s.size() && (s[at] == '"' || s[at] == '\'')) {
                const std::size_t close = s.find(s[at], at + 1);
                end = close == npos ? s.size() : close + 1;
                param.value.assign(s.substr(at + 1, (close == npos ? s.size() : close) - at - 1));
            } else {
                while (end < s.size() && !IsSpace(s[end])) {
                    ++end;
                }
                param.value.assign(s.substr(at, end - at));
            }
            i = end;
        } else if (param.name == "/") {
            continue;
        }
        param.whole.assign(s.substr(nameStart, i - nameStart));
        if (!param.name.empty()) {
            params.push_back(std::move(param));
        }
    }
    return params;
}

std::vector<HtmlParam> TagParams(const HtmlItem& tag) {
    return ParseTagParams(tag.text.substr(tag.name.size()));
}

std::vector<HtmlItem> TokenizeHtml(std::string_view page) {
    if (!HoldsMarkup(page)) {
        std::vector<HtmlItem> whole;
        if (!page.empty()) {
            HtmlItem& item = whole.emplace_back();
            item.text = page;
        }
        return whole;
    }
    return Walker(page).Run();
}

} // namespace corvane::engines
