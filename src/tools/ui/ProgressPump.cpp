/*
 * Turns progress reports into bar and label updates and lets Qt handle events in between, so a
 * click can call Stop while the work runs on the same thread. The callback holds a pointer to the
 * pump, which must therefore outlive the operation.
 */
#include "tools/ui/ProgressPump.h"

#include "app/base/QtText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace corvane::app {
namespace {

// Repainting for every one of a million records would cost more than the work.
constexpr qint64 kRepaintMs = 50;

// The bar takes int values, so a count of 3000000000 shows as 2147483647.
int BarValue(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

ProgressPump::ProgressPump(QProgressBar& bar, QLabel* label) : bar_(bar), label_(label) {
    sinceRepaint_.start();
}

results::ProgressFn ProgressPump::Callback() {
    return [this](std::string_view text, std::int64_t done, std::int64_t total) {
        return Report(text, done, total);
    };
}

bool ProgressPump::Report(std::string_view text, std::int64_t done, std::int64_t total) {
    // The first and the last report are always painted; those between are skipped within 50 ms of
    // the last repaint, but still pass on a stop.
    if (done < total && done > 0 && sinceRepaint_.elapsed() < kRepaintMs) {
        return !stopped_;
    }
    sinceRepaint_.restart();
    bar_.setMaximum(BarValue(total));
    bar_.setValue(BarValue(done));
    if (label_ != nullptr && !text.empty()) {
        label_->setText(FromUtf8(text));
    }
    QCoreApplication::processEvents();
    // Read after the events were handled, because Stop may have been called by one of them.
    return !stopped_;
}

} // namespace corvane::app
