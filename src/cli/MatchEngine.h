#pragma once

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"

namespace corvane::cli {

// match --engine ID (--url URL | FILE): every template of the engine applied
// to one company page, each field printed as the analyser would store it.
int MatchWithEngine(CliContext& context, const CliArgs& args);

} // namespace corvane::cli
