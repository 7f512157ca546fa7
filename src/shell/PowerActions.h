#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the computer does after a search that ended by itself, and the
// countdown before it. Texts are UTF-8 (they go to windows only).
namespace corvane::shell {

// The index is the stored AutoGJIndex.
enum class PowerAction {
    PowerOff = 0,
    Reboot = 1,
    Hibernate = 2,
    Suspend = 3,
    DisplayOff = 4,
};

inline constexpr int kPowerCountdownSeconds = 20;

std::optional<PowerAction> PowerActionFromIndex(int index);

// "关机", "重启", "休眠", "待机", "关闭显示器".
std::string_view PowerActionText(PowerAction action);

// "离关机时间还有：", naming the chosen action.
std::string CountdownCaption(PowerAction action);

// The system services behind the actions; tests use a recording fake.
class PowerActions {
public:
    virtual ~PowerActions() = default;
    // False when the system refused or could not be asked (logged by the backend).
    virtual bool Perform(PowerAction action) = 0;
};

// The countdown of the power action: started with the seconds, ticked once
// a second; the action is performed once when the count reaches 0, never
// after Cancel.
class PowerCountdown {
public:
    PowerCountdown(PowerAction action, int seconds, PowerActions& actions)
        : action_(action), remaining_(seconds), actions_(actions) {}

    PowerAction Action() const { return action_; }
    int Remaining() const { return remaining_; }
    bool Running() const { return running_; }

    // One second has passed; returns the seconds left.
    int Tick();
    void Cancel() { running_ = false; }

private:
    PowerAction action_;
    int remaining_;
    PowerActions& actions_;
    bool running_ = true;
};

} // namespace corvane::shell
