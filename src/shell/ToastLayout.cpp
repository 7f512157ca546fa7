/*
 * Supplies a toast's icon, title, colours and height, and moves it up from the bottom of the work
 * area and down again. The caller repeats SlideInStep until Showing, calls StartSlideOut, then
 * repeats SlideOutStep until Done.
 */
#include "shell/ToastLayout.h"

#include <algorithm>

namespace corvane::shell {

ToastKind ToastKindFor(int kind) {
    switch (kind) {
    case 0:
        return {ToastIcon::Error, "错误", {240, 128, 128}};
    case 2:
        return {ToastIcon::Warning, "警告", {224, 240, 128}};
    default:
        return {ToastIcon::Information, "提示", {128, 224, 240}};
    }
}

std::array<int, 3> ToastGradientColumn(const ToastKind& kind, int column, int width) {
    std::array<int, 3> colour{};
    for (std::size_t channel = 0; channel < colour.size(); ++channel) {
        // Runs from white at column 0 towards the end colour. For an end value of 128, column 50
        // of 100 gives 255 + 50 * -127 / 100 = 192. The max avoids division by zero.
        colour[channel] = 255 + column * (kind.gradientEnd[channel] - 255) / std::max(width, 1);
    }
    return colour;
}

int ToastHeightFor(int textHeight) {
    return kToastHeight + std::max(0, textHeight - kToastTextHeight);
}

ToastMotion::ToastMotion(int workAreaBottom, int height)
    : workAreaBottom_(workAreaBottom), height_(height), top_(workAreaBottom - 1) {}

ToastMotion::Phase ToastMotion::SlideInStep() {
    if (phase_ != Phase::SlidingIn) {
        return phase_;
    }
    ++step_;
    // Tested before moving, so Showing is reported one call after the toast fully fits.
    if (top_ + height_ <= workAreaBottom_) {
        phase_ = Phase::Showing;
    } else {
        top_ -= Speed();
    }
    return phase_;
}

void ToastMotion::StartSlideOut() {
    if (phase_ != Phase::Done) {
        phase_ = Phase::SlidingOut;
    }
}

ToastMotion::Phase ToastMotion::SlideOutStep() {
    if (phase_ != Phase::SlidingOut) {
        return phase_;
    }
    // Counts back the steps taken on the way in, stopping at 0.
    if (step_ > 0) {
        --step_;
    }
    top_ += Speed();
    if (top_ >= workAreaBottom_) {
        phase_ = Phase::Done;
    }
    return phase_;
}

} // namespace corvane::shell
