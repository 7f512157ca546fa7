/*
 * Covers the readers of stored text behind the tip window: which tip comes next, what a colour
 * setting means and where the window goes. Each takes raw strings that may be empty, damaged or
 * out of range, and has to answer with a usable default or with no value. The cases sit in tables
 * of input and expected result, and the hint file test alone touches the disk.
 */
#include "shell/ColourSetting.h"
#include "shell/TipOfTheDay.h"
#include "shell/TipWindowPlacement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

TEST(TipOfTheDayTest, ContinuesAfterTheStoredTipAndWrapsAround) {
    const std::vector<std::string> lines = {"first", "second", "third"};
    // The stored number is the tip shown last, so the result is one higher: "0" gives 1, and "2",
    // the last of three, wraps to 0. Unreadable or out-of-range text also gives 0. For 2147483647,
    // adding 1 to an int before checking the range would overflow.
    const std::pair<const char*, int> cases[] = {
        {"2", 0}, {"0", 1}, {"1", 2}, {"", 0}, {"x", 0}, {"-5", 0}, {"99", 0}, {"2147483647", 0},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(TipOfTheDay(lines, stored).Index(), shown) << stored;
    }
    TipOfTheDay tip(lines, "2");
    EXPECT_EQ(tip.Current(), "first");
    tip.Next();
    EXPECT_EQ(tip.Current(), "second");
    tip.Next();
    tip.Next();
    EXPECT_EQ(tip.Current(), "first");
}

TEST(TipOfTheDayTest, HintFileLinesAndAMissingFile) {
    test::TempDir dir;
    // CRLF and plain LF endings are mixed on purpose. The middle line is not valid UTF-8 and must
    // come back byte for byte, and the final newline must not add an empty line.
    test::WriteFileBytes(dir / "hint.txt", "one\r\n\xc4\xe3\xba\xc3\r\nthree\n");
    EXPECT_EQ(ReadHintLines(dir / "hint.txt"),
              (std::vector<std::string>{"one", "\xc4\xe3\xba\xc3", "three"}));

    TipOfTheDay none(ReadHintLines(dir / "missing.txt"), "0");
    EXPECT_EQ(none.Current(), "");
    // With no lines there is nothing to wrap around to, so Next must cope with a count of zero.
    none.Next();
    EXPECT_EQ(none.Current(), "");
}

TEST(ColourSettingTest, NamesHexAndNumbersInBlueGreenRedOrder) {
    // Numbers hold blue in the high byte and red in the low one: $00336699 is blue 33, green 66,
    // red 99, hence 0x996633, and decimal 255 is pure red. Names ignore case. $FF00000F and
    // -16777201 are the same 32 bits, and both spellings are refused.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"clWhite", 0xFFFFFF},       {"clred", 0xFF0000},         {"clNavy", 0x000080},
        {"$000000FF", 0xFF0000},     {"$00336699", 0x996633},     {"255", 0xFF0000},
        {"", std::nullopt},          {"clBtnFace", std::nullopt}, {"$FF00000F", std::nullopt},
        {"-16777201", std::nullopt}, {"12ab", std::nullopt},
    };
    for (const auto& [text, rgb] : cases) {
        EXPECT_EQ(ParseColourSetting(text), rgb) << text;
    }
    for (const std::uint32_t rgb : {0xFFFFFFu, 0x996633u, 0x000001u}) {
        EXPECT_EQ(ParseColourSetting(FormatColourSetting(rgb)), rgb);
    }
    // A colour that has a name is written as the name; others become hex with the bytes turned
    // round again.
    EXPECT_EQ(FormatColourSetting(0xFFFF00), "clYellow");
    EXPECT_EQ(FormatColourSetting(0x996633), "$00336699");
}

TEST(TipWindowPlacementTest, StoredPositionOnlyWhenAllThreeAreReadableAndOnScreen) {
    const int width = 1280;
    const int height = 800;
    const int defaultLeft = width - kTipWindowWidth - 20;
    struct Case {
        const char* left;
        const char* top;
        const char* colour;
        TipPlacement expected;
    };
    // A readable left or top that is out of bounds is replaced alone: -5 and 1280 lie outside 0 to
    // 1279. If one of the three texts cannot be read, all three fall back to their defaults.
    const Case cases[] = {
        {"100", "200", "clRed", {100, 200, 0xFF0000}},
        {"-5", "200", "clRed", {defaultLeft, 200, 0xFF0000}},
        {"1280", "200", "clRed", {defaultLeft, 200, 0xFF0000}},
        {"100", "0", "clRed", {100, 10, 0xFF0000}},
        {"100", "799", "clRed", {100, 799, 0xFF0000}},
        {"100", "200", "no colour", {defaultLeft, 10, kTipDefaultColour}},
        {"", "200", "clRed", {defaultLeft, 10, kTipDefaultColour}},
    };
    for (const Case& c : cases) {
        const TipPlacement placed = PlaceTipWindow(c.left, c.top, c.colour, width, height);
        EXPECT_EQ(placed.left, c.expected.left) << c.left << " " << c.top << " " << c.colour;
        EXPECT_EQ(placed.top, c.expected.top) << c.left << " " << c.top << " " << c.colour;
        EXPECT_EQ(placed.rgb, c.expected.rgb) << c.left << " " << c.top << " " << c.colour;
    }
}

} // namespace
} // namespace corvane::shell
