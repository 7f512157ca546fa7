/*
 * Pins the byte substitutions used for engine text: line breaks, spaces and carets are swapped for
 * control bytes and back, and #13 and #10 codes are expanded.
 */
#include "engines/EngineEscapes.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(EngineEscapes, LineBreaksAndSpacesRoundTrip) {
    const std::string text = "a b\r\nc\nd\re";
    const std::string escaped = EscapeLineBreaks(text);
    // The literal is split because a hex escape takes every hex digit after it: \x14b would be one
    // escape.
    EXPECT_EQ(escaped, "a\x14"
                       "b\x1E"
                       "c\x1F"
                       "d\re");
    EXPECT_EQ(UnescapeLineBreaks(escaped), text);
    // Bytes that already look escaped come back as what they stand for.
    EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks("x\x1Ey\x1Fz\x14")), "x\r\ny\nz ");
}

TEST(EngineEscapes, CaretSurvivesAsFormFeed) {
    EXPECT_EQ(CaretToFormFeed("a^b^^"), "a\fb\f\f");
    EXPECT_EQ(FormFeedToCaret("a\fb"), "a^b");
    const std::string field = "list^url with space\r\nnext";
    EXPECT_EQ(UnescapeEngineField(EscapeLineBreaks(CaretToFormFeed(field))), field);
}

TEST(EngineEscapes, ExpandLineCodes) {
    // Only #13 and #10 are codes, so #100 becomes a line feed followed by 0.
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"a#10b", "a\nb"},         {"a#13b", "a\rb"}, {"<br>#13#10</td>", "<br>\r\n</td>"},
        {"#1#0 #100", "#1#0 \n0"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandLineCodes(c.text), c.expanded) << c.text;
    }
}

} // namespace
} // namespace corvane
