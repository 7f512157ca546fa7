/*
 * Turns the URL template of a list page into a URL in two independent steps. SubstituteKeyRegion
 * puts in the keyword and, in a keyword run, the region: raw, percent-encoded as GBK or
 * percent-encoded as UTF-8. BuildPageUrl puts in the page number and works out the "<...>" parts.
 * Both pass the template through TrimControl first and keep no state between calls.
 */
#include "templates/UrlTemplate.h"

#include "base/DebugLog.h"
#include "expr/ExprParser.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <exception>

namespace corvane {
namespace {

bool StaysUnencoded(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("!$'()*-.@_").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string PercentEncode(std::string_view bytes) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        // The cast keeps bytes from 0x80 up positive where char is signed; otherwise c >> 4 would
        // give a negative index into kHex. Byte 0xB9 becomes "%b9": 0xB9 >> 4 is 11 and 0xB9 &
        // 0x0F is 9.
        const auto c = static_cast<unsigned char>(byte);
        if (StaysUnencoded(c)) {
            encoded += byte;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

std::string SubstituteKeyRegion(std::string_view tmpl, int engineId,
                                const KeyRegionContext& context) {
    std::string url = TrimControl(tmpl);
    // The closing parenthesis is part of the search text, so "(KEY)" does not match inside
    // "(KEY2)" or "(KEY3)".
    url = ReplaceAll(url, "(KEY)", context.keyword);
    url = ReplaceAll(url, "(KEY2)", PercentEncode(context.keyword));
    url = ReplaceAll(url, "(KEY3)", PercentEncode(GbkToUtf8(context.keyword)));
    if (!context.keywordRun) {
        return url;
    }
    // The lookup may be a database query: only ask when the template wants the code.
    if (GbkFind(url, "(DQ)") != std::string::npos) {
        url = ReplaceAll(url, "(DQ)",
                         LookupRegionCode(context.region, engineId, context.lookupRegionCode));
    }
    url = ReplaceAll(url, "(DQ1)", context.region);
    url = ReplaceAll(url, "(DQ2)", PercentEncode(context.region));
    return ReplaceAll(url, "(DQ3)", PercentEncode(GbkToUtf8(context.region)));
}

std::string BuildPageUrl(std::string_view tmpl, long long n) {
    const std::string number = std::to_string(n);
    std::string url = ReplaceAll(TrimControl(tmpl), "(PAGENUM)", number);
    // Must come before the loop, which would take this placeholder's own "<" and ">" for an
    // expression. With n = 3, "<(PAGENUM)*20>" reaches the evaluator as "3*20".
    url = ReplaceAll(url, "<%##PAGENUM##%>", number);
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = GbkFind(url, "<", pos);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = GbkFind(url, ">", open + 1);
        if (close == std::string::npos) {
            break; // no ">" after this "<" means none after any later "<" either
        }
        const std::string token = url.substr(open, close + 1 - open);
        const std::string value =
            EvaluateToText(std::string_view(token).substr(1, token.size() - 2));
        // Replacing from open to the end also fills later copies of the same expression, which are
        // then not evaluated again.
        url = url.substr(0, open) + ReplaceAll(std::string_view(url).substr(open), token, value);
        // Going on behind the inserted value keeps a "<" inside it from being read as a new
        // expression.
        pos = open + value.size();
    }
    return url;
}

std::string LookupRegionCode(
    std::string_view regionName, int engineId,
    const std::function<std::string(std::string_view regionName, int engineId)>& lookup) {
    if (!lookup) {
        return {};
    }
    // A failed lookup is logged and ends in "", so "(DQ)" is replaced by nothing and the rest of
    // the URL is still built.
    try {
        return lookup(regionName, engineId);
    } catch (const std::exception& error) {
        DebugLog(std::string("LookupRegionCode: ") + error.what());
    } catch (...) {
        DebugLog("LookupRegionCode: unknown error");
    }
    return {};
}

} // namespace corvane
