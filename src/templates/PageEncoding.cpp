/*
 * Works out which encoding a page is in and converts its bytes to GBK. DetectPageCharset goes from
 * the strongest evidence to the weakest: a byte-order mark, bytes that form multi-byte UTF-8, the
 * name in the Content-Type header, the name in a meta tag, and GBK when nothing else decides. The
 * bytes outrank the declared names because pages are often labelled wrongly. PageToGbk then drops
 * the mark and passes the rest to ToGbk.
 */
#include "templates/PageEncoding.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane {
namespace {

// How far into a page its meta tag is looked for.
constexpr std::size_t kMetaScanBytes = 8192;

// The characters that make up a charset name; a quote, ";" or ">" ends it.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The value after "charset" (blanks, "=", an optional quote) at pos in a
// lower-cased text; empty when no "=" follows.
std::string CharsetValueAt(std::string_view lower, std::size_t pos) {
    // The caller must pass the position of "charset" itself. From "charset = \"gb2312\">" the
    // steps below pass the blanks, the "=" and the quote, and return "gb2312".
    pos += std::string_view("charset").size();
    while (pos < lower.size() && IsBlank(lower[pos])) {
        ++pos;
    }
    if (pos >= lower.size() || lower[pos] != '=') {
        return {};
    }
    ++pos;
    while (pos < lower.size() && (IsBlank(lower[pos]) || lower[pos] == '"' || lower[pos] == '\'')) {
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < lower.size() && IsNameChar(lower[pos])) {
        ++pos;
    }
    return std::string(lower.substr(start, pos - start));
}

// The valid UTF-8 sequence at the start of rest: its length, 0 when invalid
// (overlong forms, surrogates and code points above U+10FFFF included);
// cut when the text ends inside a sequence that is valid as far as it goes.
struct Utf8Sequence {
    std::size_t length = 0;
    bool cut = false;
};

// rest must not be empty. The limits on the second byte do the special cases: E0 80 is overlong
// (below A0), ED A0 starts a surrogate (above 9F) and F4 90 lies beyond U+10FFFF (above 8F).
Utf8Sequence Utf8SequenceAt(std::string_view rest) {
    const auto byte = [&rest](std::size_t i) {
        return static_cast<unsigned char>(rest[i]);
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    // Only the bytes that are there get checked. E4 B8 at the end of the text gives length 2 with
    // cut set, as the third byte is missing.
    const std::size_t present = std::min(length, rest.size());
    if (present > 1 && (byte(1) < low || byte(1) > high)) {
        return {};
    }
    for (std::size_t i = 2; i < present; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {};
        }
    }
    return {present, present < length};
}

} // namespace

// One invalid sequence anywhere gives false, and so does plain ASCII, which fits nearly every
// encoding. "A" followed by E4 B8 AD gives true; "A" followed by E4 B8 alone gives false.
bool IsMultiByteUtf8(std::string_view bytes) {
    bool multiByte = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const Utf8Sequence sequence = Utf8SequenceAt(bytes.substr(pos));
        if (sequence.length == 0) {
            return false;
        }
        // A page cut off by a time-out or the size limit may end inside a
        // character; that tail is no evidence either way.
        multiByte = multiByte || !sequence.cut;
        pos += sequence.length;
    }
    return multiByte;
}

std::optional<PageCharset> CharsetNamed(std::string_view name) {
    // The size must match the number of entries: a spare slot would hold an empty name, and an
    // empty input would match it as Gbk.
    static const std::array<std::pair<std::string_view, PageCharset>, 24> kNames = {{
        {"utf-8", PageCharset::Utf8},
        {"utf8", PageCharset::Utf8},
        {"gbk", PageCharset::Gbk},
        {"gb2312", PageCharset::Gbk},
        {"gb_2312-80", PageCharset::Gbk},
        {"x-gbk", PageCharset::Gbk},
        {"cp936", PageCharset::Gbk},
        {"ms936", PageCharset::Gbk},
        {"windows-936", PageCharset::Gbk},
        {"euc-cn", PageCharset::Gbk},
        {"csgb2312", PageCharset::Gbk},
        {"chinese", PageCharset::Gbk},
        {"gb18030", PageCharset::Gb18030},
        {"big5", PageCharset::Big5},
        {"big5-hkscs", PageCharset::Big5},
        {"cn-big5", PageCharset::Big5},
        {"x-x-big5", PageCharset::Big5},
        {"cp950", PageCharset::Big5},
        {"iso-8859-1", PageCharset::Latin1},
        {"latin1", PageCharset::Latin1},
        {"windows-1252", PageCharset::Latin1},
        {"us-ascii", PageCharset::Latin1},
        {"utf-16le", PageCharset::Utf16Le},
        {"utf-16be", PageCharset::Utf16Be},
    }};
    // The whole name must match, in any letter case. An empty name, meaning none was declared,
    // finds nothing.
    const std::string lower = AsciiLower(name);
    for (const auto& [known, charset] : kNames) {
        if (lower == known) {
            return charset;
        }
    }
    return std::nullopt;
}

std::string CharsetOfContentType(std::string_view contentType) {
    const std::string lower = AsciiLower(contentType);
    const std::size_t at = lower.find("charset");
    return at == std::string::npos ? std::string() : CharsetValueAt(lower, at);
}

std::string CharsetOfMetaTag(std::string_view page) {
    // Only this lower-cased copy is searched, so the name returned is in lower case too.
    const std::string lower = AsciiLower(page.substr(0, kMetaScanBytes));
    // A tag without a charset, or with an empty one, does not end the search. Both <meta
    // charset="gbk"> and content="text/html; charset=gbk" are found, since only the word "charset"
    // is looked for.
    for (std::size_t meta = lower.find("<meta"); meta != std::string::npos;
         meta = lower.find("<meta", meta + 1)) {
        const std::size_t end = lower.find('>', meta);
        // A tag with no ">" in the scanned part runs to the end of that part.
        const std::string_view tag =
            std::string_view(lower).substr(meta, end == std::string::npos ? end : end - meta);
        if (const std::size_t at = tag.find("charset"); at != std::string_view::npos) {
            if (std::string value = CharsetValueAt(tag, at); !value.empty()) {
                return value;
            }
        }
    }
    return {};
}

DetectedCharset DetectPageCharset(std::string_view page, std::string_view contentType) {
    if (page.starts_with("\xEF\xBB\xBF")) {
        return {PageCharset::Utf8, 3};
    }
    if (page.starts_with("\xFF\xFE")) {
        return {PageCharset::Utf16Le, 2};
    }
    if (page.starts_with("\xFE\xFF")) {
        return {PageCharset::Utf16Be, 2};
    }
    // Overrides the declared names: a page sent as gbk whose bytes are valid multi-byte UTF-8 is
    // read as UTF-8.
    if (IsMultiByteUtf8(page)) {
        return {PageCharset::Utf8, 0};
    }
    // A page that is not valid UTF-8 is not UTF-8, whatever it says.
    const bool mayBeUtf8 = !std::any_of(
        page.begin(), page.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // The header comes before the meta tag, and a name that is unknown or refused passes the turn
    // on. With GBK bytes, a header saying utf-8 and a meta tag saying big5, the result is Big5.
    for (const std::string& declared :
         {CharsetOfContentType(contentType), CharsetOfMetaTag(page)}) {
        const auto charset = CharsetNamed(declared);
        if (charset && (*charset != PageCharset::Utf8 || mayBeUtf8)) {
            return {*charset, 0};
        }
    }
    return {PageCharset::Gbk, 0};
}

std::string PageToGbk(std::string_view page, std::string_view contentType) {
    const DetectedCharset detected = DetectPageCharset(page, contentType);
    // bomBytes is above zero only when the page starts with that mark, so the cut stays within the
    // page.
    return ToGbk(page.substr(detected.bomBytes), detected.charset);
}

} // namespace corvane
