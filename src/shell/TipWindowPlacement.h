#pragma once

#include <cstdint>
#include <string_view>

// Where the search tip window appears and the colour of its text, from the
// settings tipleft, tipTop and fontcolor.
namespace corvane::shell {

inline constexpr int kTipWindowWidth = 212;
inline constexpr int kTipWindowHeight = 21;
inline constexpr std::uint32_t kTipDefaultColour = 0xFFFFFF;

struct TipPlacement {
    int left = 0;
    int top = 0;
    std::uint32_t rgb = kTipDefaultColour;
};

// Defaults: 20 pixels from the right edge, 10 from the top, white. When one
// of the three settings cannot be read, all three take their defaults; a
// position off the screen keeps the default.
TipPlacement PlaceTipWindow(std::string_view tipLeft, std::string_view tipTop,
                            std::string_view fontColour, int screenWidth, int screenHeight,
                            int windowWidth = kTipWindowWidth);

} // namespace corvane::shell
