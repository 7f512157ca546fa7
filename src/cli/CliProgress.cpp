/*
 * Draws and redraws a single terminal line that shows how far a long operation has come. The
 * operation calls the function from Fn, which passes each report to Draw and answers whether to go
 * on. Draw keeps the last text, time and width, so that it can skip needless redraws and wipe
 * leftovers, and Finish closes the line so that later output starts on a fresh one.
 */
#include "cli/CliProgress.h"

namespace corvane::cli {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(250);

} // namespace

// The returned function keeps a pointer to this object, so the CliProgress must outlive every call
// of it. It returns false once a stop has been requested, and that answer is given even when Draw
// skips the redraw.
results::ProgressFn CliProgress::Fn() {
    return [this](std::string_view text, std::int64_t done, std::int64_t total) {
        Draw(text, done, total);
        return !stop_.Requested();
    };
}

void CliProgress::Draw(std::string_view text, std::int64_t done, std::int64_t total) {
    const auto now = std::chrono::steady_clock::now();
    const bool last = done >= total;
    // A redraw is skipped only when the line is open, the text is unchanged, the work is not at
    // its end and less than 250 ms have passed. A new text or the final count therefore appears at
    // once.
    if (open_ && text == lastText_ && !last && now - lastDraw_ < kRedrawEvery) {
        return;
    }
    lastDraw_ = now;
    lastText_ = text;
    // The operation's own text carries its counts; without one, show them.
    std::string line(text);
    if (line.empty() && total > 0) {
        line = std::to_string(done) + '/' + std::to_string(total);
    }
    // Also keeps the division from running with a total of 0. The percentage is rounded down: 3 of
    // 8 gives 300 / 8 = 37, so an empty text becomes "3/8 (37%)".
    if (total > 0) {
        line += " (" + std::to_string(done * 100 / total) + "%)";
    }
    // Blanks wipe what a longer line before left on screen.
    const std::size_t width = line.size();
    // After a line of 20 characters, one of 15 gets 5 blanks. The width is taken before padding,
    // so blanks are not counted as text the next time.
    line.append(drawnWidth_ > width ? drawnWidth_ - width : 0, ' ');
    drawnWidth_ = width;
    // The carriage return goes back to the start of the same line, and the flush is needed because
    // no line break is written.
    err_ << '\r' << line << std::flush;
    open_ = true;
}

// Does nothing when no line is open, so the destructor may call it again after an explicit call.
// Resetting the width keeps the next line from being padded for text that now stands on the line
// above.
void CliProgress::Finish() {
    if (open_) {
        err_ << '\n' << std::flush;
        open_ = false;
        drawnWidth_ = 0;
    }
}

} // namespace corvane::cli
