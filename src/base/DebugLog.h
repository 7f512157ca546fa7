#pragma once

#include <functional>
#include <string_view>

// The debug log: where errors that the system swallows by design still go.
// Hosts install sinks (corvane-cli appends to the data folder's debug.log and,
// for a search with --debug, echoes to stderr; tests capture lines). Without a
// sink, lines go to stderr only when CORVANE_DEBUG is set in the environment.
namespace corvane {

using DebugSink = std::function<void(std::string_view line)>;

void DebugLog(std::string_view line);

// Installs a sink for the whole process and returns the previous one.
DebugSink SetDebugSink(DebugSink sink);

// Adds a sink in front of the current one for its lifetime; both get every
// line. Scopes must nest (the previous sink comes back on destruction).
class ScopedDebugSink {
public:
    explicit ScopedDebugSink(DebugSink extra);
    ~ScopedDebugSink();
    ScopedDebugSink(const ScopedDebugSink&) = delete;
    ScopedDebugSink& operator=(const ScopedDebugSink&) = delete;

private:
    DebugSink previous_;
};

} // namespace corvane
