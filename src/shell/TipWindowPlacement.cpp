/*
 * Works out the tip window's position and text colour by starting from the defaults and replacing
 * them with settings that can be used.
 */
#include "shell/TipWindowPlacement.h"

#include "shell/ColourSetting.h"

#include <charconv>
#include <optional>

namespace corvane::shell {
namespace {

std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12px" or a trailing blank gives nullopt.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

TipPlacement PlaceTipWindow(std::string_view tipLeft, std::string_view tipTop,
                            std::string_view fontColour, int screenWidth, int screenHeight,
                            int windowWidth) {
    // On a screen 1920 wide with the standard window, left is 1920 - 212 - 20 = 1688.
    TipPlacement placement{screenWidth - windowWidth - 20, 10, kTipDefaultColour};
    const auto left = Whole(tipLeft);
    const auto top = Whole(tipTop);
    const auto colour = ParseColourSetting(fontColour);
    if (!left || !top || !colour) {
        return placement;
    }
    placement.rgb = *colour;
    // Top and left are judged separately, so one can keep its default while the other is taken.
    if (*top >= 1 && *top <= screenHeight - 1) {
        placement.top = *top;
    }
    if (*left >= 1 && *left <= screenWidth - 1) {
        placement.left = *left;
    }
    return placement;
}

} // namespace corvane::shell
