/*
 * Judges each sample page by its bytes, then folds the four verdicts into one engine encoding.
 * Plain ASCII pages carry no evidence, so they neither cause a disagreement nor decide a pair.
 */
#include "engines/PageEncoding.h"

#include "templates/PageEncoding.h"

#include <algorithm>
#include <array>

namespace corvane::engines {

PageCharset CharsetOf(std::string_view page) {
    const DetectedCharset detected = DetectPageCharset(page, {});
    const bool ascii = std::none_of(page.begin(), page.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // An empty page also ends here when no byte-order mark is reported, since none_of holds for
    // zero bytes.
    if (ascii && detected.bomBytes == 0) {
        return PageCharset::Unknown;
    }
    switch (detected.charset) {
    case corvane::PageCharset::Utf8:
        return PageCharset::Utf8;
    case corvane::PageCharset::Gbk:
        return PageCharset::Gbk;
    default:
        return PageCharset::Other;
    }
}

int EncodingOfSamples(PageCharset list1, PageCharset list2, PageCharset company1,
                      PageCharset company2) {
    const auto disagree = [](PageCharset a, PageCharset b) {
        return a != PageCharset::Unknown && b != PageCharset::Unknown && a != b;
    };
    const std::array samples = {list1, list2, company1, company2};
    if (std::ranges::find(samples, PageCharset::Other) != samples.end() || disagree(list1, list2) ||
        disagree(company1, company2)) {
        return 4;
    }
    // Pages of a pair no longer conflict at this point, so one UTF-8 page speaks for both: lists
    // Utf8 and Unknown with company pages Gbk give 2. Four Unknown pages fall through to 0.
    const bool listUtf8 = list1 == PageCharset::Utf8 || list2 == PageCharset::Utf8;
    const bool companyUtf8 = company1 == PageCharset::Utf8 || company2 == PageCharset::Utf8;
    if (listUtf8 && companyUtf8) {
        return 1;
    }
    if (listUtf8) {
        return 2;
    }
    return companyUtf8 ? 3 : 0;
}

} // namespace corvane::engines
