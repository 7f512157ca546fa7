/*
 * Draws the progress line of a running search and turns stop signals into a flag that the search
 * loop polls. Host events and the loop both call Refresh, which limits how often it draws, while
 * debug lines share the stream under a mutex. Nothing is drawn until a run is attached.
 */
#include "cli/SearchProgress.h"

#include "cli/TerminalText.h"
#include "engines/EngineStatus.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <algorithm>
#include <csignal>

namespace corvane::cli {
namespace {

// This type is one a signal handler may write; the handler does nothing but set it.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int) {
    stopSignal = 1;
}

// There is one set of saved actions for the process, so only one StopSignals may live at a time.
struct sigaction previousInt;
struct sigaction previousTerm;

} // namespace

// Keeps references to the stream and the engine list, so both must outlive this object.
SearchProgress::SearchProgress(std::ostream& err, const std::vector<collect::EngineItem>& engines,
                               bool debug)
    : err_(err), engines_(engines), debug_(debug) {}

collect::HeadlessHost::Events SearchProgress::Events() {
    collect::HeadlessHost::Events events;
    events.engineChanged = [this](std::size_t) {
        Refresh();
    };
    events.resultAdded = [this](const collect::ResultRow&, std::size_t) {
        Refresh();
    };
    if (debug_) {
        events.debugLine = [this](const std::string& line) {
            std::lock_guard lock(outputMutex_);
            // A debug line ends the progress line first; the next refresh draws it again below.
            err_ << (lineOpen_ ? "\n" : "") << TerminalLines(line) << "\n";
            lineOpen_ = false;
        };
    }
    return events;
}

void SearchProgress::Refresh(bool force) {
    const auto now = std::chrono::steady_clock::now();
    // The first draw and forced ones pass at once. After a draw at 0 ms, a call at 150 ms is
    // dropped and one at 200 ms draws.
    if (run_ == nullptr || (!force && drawn_ && now - lastDraw_ < std::chrono::milliseconds(200))) {
        return;
    }
    lastDraw_ = now;
    drawn_ = true;
    std::lock_guard lock(outputMutex_);
    const auto done = std::count_if(engines_.begin(), engines_.end(), [](const auto& item) {
        return item.ticked && item.engine.state == engines::kStateDone;
    });
    // The carriage return overwrites the old line, and the trailing blanks cover up to three
    // characters left from a longer one.
    err_ << "\rengines " << done << "/" << engines_.size() << ", list pages "
         << run_->ListPagesDone() << ", companies " << run_->SearchedCount() << ", "
         << ElapsedText(start_) << "   " << std::flush;
    lineOpen_ = true;
}

void SearchProgress::Finish() {
    // Forced, so the final counts appear even within 200 ms of the last draw.
    Refresh(true);
    std::lock_guard lock(outputMutex_);
    err_ << "\n";
    lineOpen_ = false;
}

StopSignals::StopSignals() {
    // Cleared before the handlers are installed, so a signal arriving right after is not lost.
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool StopSignals::Requested() const {
    return stopSignal != 0;
}

} // namespace corvane::cli
