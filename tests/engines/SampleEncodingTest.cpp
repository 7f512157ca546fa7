// The engine encoding the wizard takes from its sample pages.
#include "engines/PageEncoding.h"

#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

TEST(SampleEncoding, EachPageIsJudgedAsTheCollectionWillReadIt) {
    struct Case {
        const char* what;
        std::string page;
        PageCharset charset;
    };
    // The bytes outweigh a declared gb2312 when they are valid UTF-8, and pure ASCII stays Unknown
    // whatever its meta tag says. The UTF-16 page needs its explicit length of 6, since a plain
    // literal would end at the first zero byte.
    const Case cases[] = {
        {"plain ASCII, whatever it declares", "<meta charset=big5><p>abc</p>",
         PageCharset::Unknown},
        {"UTF-8 that declares gb2312", "<meta charset=gb2312>\xE4\xB8\xAD", PageCharset::Utf8},
        {"GBK", "<p>" + Utf8ToGbk("中文") + "</p>", PageCharset::Gbk},
        {"Big5 by its meta tag", "<meta charset=big5>\xA4\xA4\xB5\xD8", PageCharset::Other},
        {"UTF-16 by its byte-order mark", std::string("\xFF\xFE<\0p\0", 6), PageCharset::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharsetOf(c.page), c.charset) << c.what;
    }
}

TEST(SampleEncoding, PagesOfOneKindThatDisagreeGiveTheAutomaticChoice) {
    using enum PageCharset;
    struct Case {
        PageCharset list1, list2, company1, company2;
        int bm;
    };
    // With the lists named first, 0 is GBK for both kinds, 1 UTF-8 for both, 2 UTF-8 and GBK, 3
    // GBK and UTF-8, and 4 the automatic choice. An Unknown page follows its sibling, and a kind
    // with two Unknown pages counts as GBK: {Unknown, Unknown, Utf8, Utf8} gives 3.
    const Case cases[] = {
        {Gbk, Gbk, Gbk, Gbk, 0},
        {Utf8, Unknown, Utf8, Utf8, 1},
        {Utf8, Utf8, Gbk, Unknown, 2},
        {Unknown, Unknown, Utf8, Utf8, 3},
        {Unknown, Unknown, Unknown, Unknown, 0},
        {Gbk, Utf8, Gbk, Gbk, 4},
        {Utf8, Utf8, Utf8, Gbk, 4},
        // Lists in UTF-8 and companies in GBK are one encoding per kind: no disagreement.
        {Utf8, Utf8, Gbk, Gbk, 2},
        {Gbk, Gbk, Other, Other, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodingOfSamples(c.list1, c.list2, c.company1, c.company2), c.bm)
            << static_cast<int>(c.list1) << static_cast<int>(c.list2)
            << static_cast<int>(c.company1) << static_cast<int>(c.company2);
    }
}

} // namespace
} // namespace corvane::engines
