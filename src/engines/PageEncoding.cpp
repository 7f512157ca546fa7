#include "engines/PageEncoding.h"

namespace corvane::engines {
namespace {

// Length of the well-formed UTF-8 sequence at `i`, 0 when there is none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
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
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

} // namespace

PageCharset CharsetOf(std::string_view page) {
    bool multiByte = false;
    for (std::size_t i = 0; i < page.size();) {
        if (static_cast<unsigned char>(page[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(page, i);
        if (length == 0) {
            return PageCharset::Gbk;
        }
        multiByte = true;
        i += length;
    }
    return multiByte ? PageCharset::Utf8 : PageCharset::Unknown;
}

int EncodingOfSamples(PageCharset list1, PageCharset list2, PageCharset company1,
                      PageCharset company2) {
    const auto disagree = [](PageCharset a, PageCharset b) {
        return a != PageCharset::Unknown && b != PageCharset::Unknown && a != b;
    };
    if (disagree(list1, list2) || disagree(company1, company2)) {
        return 4;
    }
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
