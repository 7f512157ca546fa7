/*
 * Converts colour settings between their stored text and 0xRRGGBB. Both directions try the name
 * table first and otherwise go through the number form, whose red and blue bytes are swapped. A
 * formatted colour parses back to the same value.
 */
#include "shell/ColourSetting.h"

#include "base/AsciiText.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace corvane::shell {
namespace {

struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColour, 16> kNames = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x800000},
    {"clGreen", 0x008000},
    {"clOlive", 0x808000},
    {"clNavy", 0x000080},
    {"clPurple", 0x800080},
    {"clTeal", 0x008080},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0xFF0000},
    {"clLime", 0x00FF00},
    {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0x00FFFF},
    {"clWhite", 0xFFFFFF},
}};

// Blue-green-red order of the stored numbers to red-green-blue and back.
std::uint32_t SwapRedBlue(std::uint32_t colour) {
    // The swap is its own inverse, so one function serves both directions: 0xFF8000 gives 0x0080FF
    // and back. Bits above the lowest 24 are dropped.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace

std::optional<std::uint32_t> ParseColourSetting(std::string_view text) {
    for (const NamedColour& colour : kNames) {
        if (EqualsNoCase(colour.name, text)) {
            return colour.rgb;
        }
    }
    const bool hex = text.starts_with('$');
    const std::string_view digits = hex ? text.substr(1) : text;
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // The whole text must be a number: trailing characters, a minus sign and values over 24 bits
    // are refused. "$00FF8000" passes and gives 0x0080FF.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value > 0xFFFFFF) {
        return std::nullopt;
    }
    return SwapRedBlue(value);
}

std::string FormatColourSetting(std::uint32_t rgb) {
    // Without the mask a value with high bits set would match no name.
    rgb &= 0xFFFFFF;
    for (const NamedColour& colour : kNames) {
        if (colour.rgb == rgb) {
            return std::string(colour.name);
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "$00%06X", SwapRedBlue(rgb));
    return text;
}

} // namespace corvane::shell
