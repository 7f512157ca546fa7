#pragma once

#include "results/Progress.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace corvane::app {

// Shows a core operation's progress in a bar (and a label) and keeps the
// window answering while the operation runs on the GUI thread; Stop makes
// the operation stop at its next step.
class ProgressPump {
public:
    ProgressPump(QProgressBar& bar, QLabel* label = nullptr);

    results::ProgressFn Callback();
    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }

private:
    bool Report(std::string_view text, std::int64_t done, std::int64_t total);

    QProgressBar& bar_;
    QLabel* label_;
    QElapsedTimer sinceRepaint_;
    bool stopped_ = false;
};

} // namespace corvane::app
