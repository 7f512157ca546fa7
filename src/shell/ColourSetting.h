#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Colours stored as settings (fontcolor): a colour name such as "clWhite",
// "$00BBGGRR" hex or a decimal number in the same blue-green-red order.
namespace corvane::shell {

// 0xRRGGBB; nullopt for a text that names no colour.
std::optional<std::uint32_t> ParseColourSetting(std::string_view text);

// The name when the colour has one, else "$00BBGGRR".
std::string FormatColourSetting(std::uint32_t rgb);

} // namespace corvane::shell
