#pragma once

#include "cli/CliCommand.h"

// One entry point per command; each lives in its own <Name>Command.cpp.
namespace corvane::cli {} // namespace corvane::cli
