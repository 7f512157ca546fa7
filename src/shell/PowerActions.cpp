/*
 * Maps the stored index to a power action and its text, and runs the countdown that ends in
 * PowerActions::Perform.
 */
#include "shell/PowerActions.h"

#include "base/DebugLog.h"

#include <array>

namespace corvane::shell {
namespace {

// Indexed by the PowerAction value, so the order must match the enum; the array's size also sets
// the highest index PowerActionFromIndex accepts.
constexpr std::array<std::string_view, 5> kTexts = {"关机", "重启", "休眠", "待机", "关闭显示器"};

} // namespace

std::optional<PowerAction> PowerActionFromIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kTexts.size())) {
        return std::nullopt;
    }
    return static_cast<PowerAction>(index);
}

std::string_view PowerActionText(PowerAction action) {
    return kTexts[static_cast<std::size_t>(action)];
}

std::string CountdownCaption(PowerAction action) {
    return "离" + std::string(PowerActionText(action)) + "时间还有：";
}

int PowerCountdown::Tick() {
    if (!running_) {
        return remaining_;
    }
    --remaining_;
    if (remaining_ <= 0) {
        remaining_ = 0;
        // Cleared before Perform, so a refused action is logged but not tried again on later
        // ticks.
        running_ = false;
        if (!actions_.Perform(action_)) {
            DebugLog("power action " + std::string(PowerActionText(action_)) + " was refused");
        }
    }
    return remaining_;
}

} // namespace corvane::shell
