/*
 * Turns sample page text into regular expression parts: fixed text is escaped literally, while a
 * value is reduced to its count of word breaks, which then selects the capturing group.
 */
#include "engines/TemplateEscape.h"

#include "templates/GbkCodec.h"

namespace corvane::engines {
namespace {

bool IsMeta(char c) {
    constexpr std::string_view kMeta = "\\^$.|?*+()[]{}";
    return kMeta.find(c) != std::string_view::npos;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string RegexLiteral(std::string_view gbk) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 4);
    for (std::size_t i = 0; i < gbk.size();) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        // A lead byte at the very end has no partner and is handled below as a single byte.
        if (GbkCharWidth(lead) == 2 && i + 1 < gbk.size()) {
            out += gbk[i];
            const char trail = gbk[i + 1];
            // A second byte of "|" is written as "\x7C" after its unchanged lead byte.
            if (IsMeta(trail)) {
                const auto byte = static_cast<unsigned char>(trail);
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
            } else {
                out += trail;
            }
            i += 2;
            continue;
        }
        if (IsMeta(gbk[i])) {
            out += '\\';
        }
        out += gbk[i];
        ++i;
    }
    return out;
}

// Leading blanks do not count and a run counts once, but a trailing blank does: " ab" gives 0, "a
// b" gives 1 and "ab " gives 1.
std::size_t WordBreaks(std::string_view text) {
    std::size_t breaks = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (IsBlank(text[i]) && !IsBlank(text[i - 1])) {
            ++breaks;
        }
    }
    return breaks;
}

// Words after the first are optional, so the group for one break also takes a single word.
std::string ValuePattern(std::size_t wordBreaks) {
    switch (wordBreaks) {
    case 0:
        return "([^<\\s]+)";
    case 1:
        return "([^<\\s]+\\s*[^<\\s]*)";
    case 2:
        return "([^<\\s]+\\s*[^<\\s]*\\s*[^<\\s]*)";
    default:
        return "(:SP:)";
    }
}

} // namespace corvane::engines
