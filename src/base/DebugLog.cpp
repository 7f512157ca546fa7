/*
 * Passes log lines to one process-wide sink, guarded by one mutex.
 */
#include "base/DebugLog.h"

#include <cstdlib>
#include <iostream>
#include <mutex>

namespace corvane {
namespace {

// Built on first use, so logging already works while other static objects are being constructed.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugSink& Sink() {
    static DebugSink sink;
    return sink;
}

} // namespace

void DebugLog(std::string_view line) {
    // The lock is held while the sink runs, so a sink must not call DebugLog or SetDebugSink
    // itself.
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(line);
    } else if (std::getenv("CORVANE_DEBUG") != nullptr) {
        std::cerr << line << '\n';
    }
}

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard lock(SinkMutex());
    DebugSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

ScopedDebugSink::ScopedDebugSink(DebugSink extra) {
    std::lock_guard lock(SinkMutex());
    previous_ = Sink();
    Sink() = [extra = std::move(extra), previous = previous_](std::string_view line) {
        extra(line);
        if (previous) {
            previous(line);
        }
    };
}

ScopedDebugSink::~ScopedDebugSink() {
    SetDebugSink(std::move(previous_));
}

} // namespace corvane
