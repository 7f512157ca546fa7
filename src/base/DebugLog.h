#pragma once

#include <functional>
#include <string_view>

// The debug log: where errors that the system swallows by design still go.
// Hosts install a sink (the CLI writes to stderr with --debug and to the data
// folder's debug.log; tests capture lines). Without a sink, lines go to stderr
// only when CORVANE_DEBUG is set in the environment.
namespace corvane {

using DebugSink = std::function<void(std::string_view line)>;

void DebugLog(std::string_view line);

// Installs a sink for the whole process and returns the previous one.
DebugSink SetDebugSink(DebugSink sink);

} // namespace corvane
