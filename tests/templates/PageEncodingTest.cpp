// Deciding a page's encoding for engines set to "自动识别".
#include "templates/PageEncoding.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "templates/GbkText.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Gives the bytes as stored, unlike RealPageAsGbk, since here the encoding is the thing under
// test.
std::string RealPage(std::string_view relativePath) {
    return ReadFileBytes(SharedTestdataDir() / "real-sites" / relativePath);
}

// Puts a charset declaration in the head and the encoded text in the body, so the two can be made
// to disagree.
std::string Html(std::string_view head, std::string_view body) {
    return "<html><head>" + std::string(head) + "</head><body>" + std::string(body) +
           "</body></html>";
}

// Each case checks both the charset chosen and the GBK text produced. The table pins which
// evidence wins: a byte-order mark or valid multi-byte UTF-8 beats a gb2312 label, a UTF-8 claim
// that the bytes contradict is dropped, and otherwise the Content-Type header goes before the meta
// tag. With no label, or one that is not known, the page is read as GBK.
TEST(PageEncodingTest, EachPageIsReadInTheEncodingItReallyHas) {
    const std::string gbkText = G("中华五金有限公司");
    const std::string siteA = RealPage("site-a/list-page1.html");
    const std::string siteB = RealPage("site-b/company-home-1.html");
    const std::string siteAContact = RealPage("site-a/company-contact-1.html");
    // The same real page as the site once sent it: GBK bytes under its gb2312 tag.
    const std::string siteAGbk = Utf8ToGbk(siteA);
    // Keeps two of the character's three bytes: found at offset 100, the page becomes 102 bytes
    // long and ends in E5 85. The sequence must occur in the page, or npos + 2 would wrap round to
    // 1 and leave a single byte.
    const std::string cutUtf8 = siteB.substr(0, siteB.find("\xE5\x85\xAC") + 2);
    // "中華" in Big5 and, with "©" that GBK lacks, GB18030.
    const std::string big5 = "\xA4\xA4\xB5\xD8";
    // D6 D0 is "中" in GBK as well; the four bytes after it are one GB18030 character, so the
    // expected text has one question mark, not four.
    const std::string gb18030 = "\xD6\xD0\x81\x30\x84\x38";
    struct Case {
        const char* what;
        std::string page;
        std::string contentType;
        PageCharset charset;
        std::string gbk; // the page as the core reads it
    };
    // The byte-order mark is not part of the expected text. In the UTF-16LE row, FF FE is the
    // mark, 2D 4E is U+4E2D and 87 65 is U+6587; the UTF-16BE row holds the same two characters
    // with the bytes of each pair swapped.
    const Case cases[] = {
        {"real page: UTF-8 bytes that declare gb2312", siteA, "text/html", PageCharset::Utf8,
         Utf8ToGbk(siteA)},
        {"real company page: UTF-8 bytes that declare gb2312", siteAContact, "", PageCharset::Utf8,
         Utf8ToGbk(siteAContact)},
        {"real page re-encoded to the GBK it declares", siteAGbk, "text/html", PageCharset::Gbk,
         siteAGbk},
        {"real UTF-8 page cut off inside a character", cutUtf8, "", PageCharset::Utf8,
         Utf8ToGbk(cutUtf8)},
        {"real page: UTF-8 that says so", siteB, "text/html; charset=utf-8", PageCharset::Utf8,
         Utf8ToGbk(siteB)},
        {"GBK that says gb2312", Html("<meta charset=\"gb2312\">", gbkText), "text/html",
         PageCharset::Gbk, Html("<meta charset=\"gb2312\">", gbkText)},
        {"GBK that says nothing", gbkText, "", PageCharset::Gbk, gbkText},
        {"GBK that claims UTF-8", Html("<meta charset=utf-8>", gbkText), "", PageCharset::Gbk,
         Html("<meta charset=utf-8>", gbkText)},
        {"GBK, header GBK, meta Big5: the header wins",
         Html("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">", gbkText),
         "text/html;charset=\"GBK\"", PageCharset::Gbk,
         Html("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">", gbkText)},
        {"Big5 by its meta tag",
         Html("<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; Charset = BIG5\">", big5),
         "text/html", PageCharset::Big5,
         Html("<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; Charset = BIG5\">",
              G("中華"))},
        {"GB18030 by its header; what GBK lacks becomes ?", gb18030, "text/html; charset=gb18030",
         PageCharset::Gb18030, G("中") + "?"},
        {"Big5 by its header, whatever the meta tag says", Html("<meta charset=gb2312>", big5),
         "text/html; charset=big5", PageCharset::Big5, Html("<meta charset=gb2312>", G("中華"))},
        {"an encoding not known here", gbkText, "text/html; charset=shift_jis", PageCharset::Gbk,
         gbkText},
        {"windows-1252 for iso-8859-1", "caf\xE9", "text/html; charset=ISO-8859-1",
         PageCharset::Latin1, G("café")},
        {"UTF-8 byte-order mark before ASCII", "\xEF\xBB\xBF<p>gb2312</p>",
         "text/html; charset=gb2312", PageCharset::Utf8, "<p>gb2312</p>"},
        {"UTF-16LE byte-order mark", std::string("\xFF\xFE\x2D\x4E\x87\x65", 6), "",
         PageCharset::Utf16Le, G("中文")},
        {"UTF-16BE byte-order mark", std::string("\xFE\xFF\x4E\x2D\x65\x87", 6), "",
         PageCharset::Utf16Be, G("中文")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DetectPageCharset(c.page, c.contentType).charset, c.charset);
        EXPECT_EQ(PageToGbk(c.page, c.contentType), c.gbk);
    }
    // The table's expected value for this page is itself made by Utf8ToGbk, so a known word is
    // looked for as well.
    EXPECT_NE(PageToGbk(siteA, "").find(G("五金")), std::string::npos);
}

// Plain ASCII must give false because it reads the same in GBK and so is no evidence for UTF-8. A
// sequence cut off at the end is tolerated, but only after at least one whole one.
TEST(PageEncodingTest, OnlyValidUtf8WithAMultiByteSequenceCountsAsUtf8) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    // The malformed rows have the right lead and continuation pattern but a forbidden value: C0 80
    // would decode to 0, E0 80 AF to 2F, ED A0 80 to U+D800 and F4 90 80 80 to U+110000. In the
    // row with "z", the third byte is 7A, outside the continuation range 80 to BF.
    const Case cases[] = {
        {"plain ascii", false},
        {"\xE4\xB8\xAD", true},          // 中
        {"a\xF0\x9F\x98\x80z", true},    // a four-byte character
        {"\xC0\x80", false},             // overlong NUL
        {"\xE0\x80\xAF", false},         // overlong "/"
        {"\xED\xA0\x80", false},         // a surrogate
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"\xE4\xB8", false},             // cut off, nothing whole
        {"\xE4\xB8\xAD\xE4\xB8", true},  // a whole character, then one cut off
        {"\xE4\xB8z", false},            // cut short inside the text
        {"\xE4\xB8\xAD\xD6\xD0", false}, // UTF-8 then GBK
        {G("中文公司名录"), false},      // GBK
    };
    for (const Case& c : cases) {
        // The bytes are converted for the failure message only, since several rows are not valid
        // UTF-8 and would not print.
        EXPECT_EQ(IsMultiByteUtf8(c.bytes), c.utf8) << GbkToUtf8(c.bytes);
    }
}

TEST(PageEncodingTest, DeclaredCharsets) {
    // The name comes back in lower case and without its quotes.
    EXPECT_EQ(CharsetOfContentType("text/html; charset=\"UTF-8\""), "utf-8");
    EXPECT_EQ(CharsetOfContentType("text/html"), "");
    EXPECT_EQ(CharsetOfMetaTag("<meta name=x><meta charset='gbk'>"), "gbk");
    EXPECT_EQ(CharsetOfMetaTag("<p>charset=big5</p>"), ""); // not in a meta tag
    // The tag is well formed but stands behind 9000 spaces, so this pins that only the beginning
    // of a page is searched.
    EXPECT_EQ(CharsetOfMetaTag(std::string(9000, ' ') + "<meta charset=big5>"), "");
    // Standard names with punctuation and a suffix map to the same value as the short ones; GB2312
    // is treated as GBK, which contains it.
    EXPECT_EQ(CharsetNamed("GB_2312-80"), PageCharset::Gbk);
    EXPECT_EQ(CharsetNamed("Big5-HKSCS"), PageCharset::Big5);
    // An unknown name gives no value, not a default, so the fallback to GBK is left to the
    // detection tested above.
    EXPECT_EQ(CharsetNamed("koi8-r"), std::nullopt);
}

} // namespace
} // namespace corvane::test
