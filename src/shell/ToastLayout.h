#pragma once

#include <array>
#include <string_view>

// The geometry and motion of a toast: a small window that slides up from
// the bottom of the work area, stays a few seconds and slides down again.
// Coordinates grow downwards; `workAreaBottom` is the first row below the
// work area.
namespace corvane::shell {

inline constexpr int kToastWidth = 231;
inline constexpr int kToastHeight = 161;
inline constexpr int kToastTextLeft = 11;
inline constexpr int kToastTextTop = 56;
inline constexpr int kToastTextWidth = 200;
inline constexpr int kToastTextHeight = 124;
inline constexpr int kToastStepMs = 15;

enum class ToastIcon { Error, Information, Warning };

struct ToastKind {
    ToastIcon icon;
    std::string_view label;         // UTF-8: "错误", "提示", "警告"
    std::array<int, 3> gradientEnd; // red, green, blue at the right edge
};

// Kind 0 error, 2 warning, anything else information.
ToastKind ToastKindFor(int kind);

// The colour of pixel column `column` of a window `width` wide: white
// fading into the kind's colour, per channel in whole numbers.
std::array<int, 3> ToastGradientColumn(const ToastKind& kind, int column, int width);

inline constexpr std::array<int, 3> kToastFrameColour = {119, 119, 119};

// The window height for a message whose wrapped text needs `textHeight`
// pixels: it grows by what the text needs beyond its label.
int ToastHeightFor(int textHeight);

// The vertical motion, one step per timer tick.
class ToastMotion {
public:
    enum class Phase { SlidingIn, Showing, SlidingOut, Done };

    // Starts just below the work area.
    ToastMotion(int workAreaBottom, int height);

    int Top() const { return top_; }
    Phase CurrentPhase() const { return phase_; }

    // One slide-in step: faster each time, until the bottom edge reaches the
    // work area's bottom; then Showing.
    Phase SlideInStep();
    // From any phase but Done: slide out from where it is.
    void StartSlideOut();
    // One slide-out step: slower each time, down until the top edge leaves
    // the work area; then Done.
    Phase SlideOutStep();

private:
    int Speed() const { return step_ * 3 / 11 + 1; }

    int workAreaBottom_;
    int height_;
    int top_;
    int step_ = 0;
    Phase phase_ = Phase::SlidingIn;
};

} // namespace corvane::shell
