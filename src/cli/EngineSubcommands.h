/*
 * Gives the subcommands of "engine" one function type, so that a table can hold them by name and
 * call them alike. Each returns an exit code. A function whose signature differs from
 * EngineSubcommand would not fit that table, so a change to the type has to reach them all.
 */
#pragma once

#include "cli/CliCommand.h"

#include <string>
#include <vector>

// The subcommands of "engine"; each gets the words after its own name.
namespace corvane::cli {

using EngineSubcommand = int (*)(CliContext& context, const CliCommand& command,
                                 const std::vector<std::string>& args);

int RunEngineImport(CliContext& context, const CliCommand& command,
                    const std::vector<std::string>& args);
int RunEngineExport(CliContext& context, const CliCommand& command,
                    const std::vector<std::string>& args);
int RunEngineExportCategory(CliContext& context, const CliCommand& command,
                            const std::vector<std::string>& args);
int RunEngineShow(CliContext& context, const CliCommand& command,
                  const std::vector<std::string>& args);
int RunEngineUpdate(CliContext& context, const CliCommand& command,
                    const std::vector<std::string>& args);

} // namespace corvane::cli
