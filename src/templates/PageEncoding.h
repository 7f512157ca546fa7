#pragma once

#include "templates/GbkCodec.h"

#include <optional>
#include <string>
#include <string_view>

// The encoding of a page whose engine says "自动识别" (bm 4), decided per
// page, because sites often declare one encoding and send another:
// 1. a byte-order mark (UTF-8, UTF-16);
// 2. else bytes that are valid UTF-8 and hold a multi-byte sequence: UTF-8;
// 3. else the charset of the HTTP Content-Type, then that of the page's meta
//    tag, when it names an encoding known here (UTF-8 only for a page without
//    any byte above 0x7F: other bytes were found not to be UTF-8 in 2.);
// 4. else GBK.
namespace corvane {

struct DetectedCharset {
    PageCharset charset = PageCharset::Gbk;
    std::size_t bomBytes = 0; // bytes of a byte-order mark to skip
};

DetectedCharset DetectPageCharset(std::string_view page, std::string_view contentType);

// The page in GBK, its byte-order mark dropped.
std::string PageToGbk(std::string_view page, std::string_view contentType);

// A charset name as pages and HTTP give it (any letter case); nothing for an
// encoding not known here.
std::optional<PageCharset> CharsetNamed(std::string_view name);

// The charset named by a Content-Type value or a page's meta tag; empty when none.
std::string CharsetOfContentType(std::string_view contentType);
std::string CharsetOfMetaTag(std::string_view page);

// Valid UTF-8 with at least one multi-byte sequence (plain ASCII is not); a
// character cut off at the very end is allowed.
bool IsMultiByteUtf8(std::string_view bytes);

} // namespace corvane
