#pragma once

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "results/RecordScope.h"
#include "results/ResultSource.h"
#include "store/DataStore.h"

#include <optional>
#include <string>

// The choices of commands that read stored companies: a result source
// (--engine ID | --folder ID | --where FIELD=TEXT ...) or a record scope
// (--engine ID ... | --region ID | --industry ID | --keyword-engines | --all).
namespace corvane::cli {

void AddResultSourceOptions(CliOptionSpec& grammar);

// The source the options choose; nullopt with `problem` when none or more
// than one is chosen or a --where is malformed. `required` false lets no
// choice mean every company.
std::optional<results::ResultSource> ChosenResultSource(const CliArgs& args, bool required,
                                                        std::string& problem);

// True when the engine or folder of the source is there; else prints
// "no engine N" / "no folder N" for the command and returns false.
bool CheckSourceExists(CliContext& context, std::string_view command, store::DataStore& store,
                       const results::ResultSource& source);

void AddRecordScopeOptions(CliOptionSpec& grammar);

// The scope the options choose (every company without a choice); nullopt
// with `problem` for more than one choice or an id that is no number.
std::optional<results::RecordScope> ChosenRecordScope(const CliArgs& args, std::string& problem);

} // namespace corvane::cli
