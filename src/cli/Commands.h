/*
 * Declares the functions that the command table stores and RunCli calls, which is why they share
 * one signature. args holds the words after the command name, without the program name or the
 * leading --data and --db, whose values arrive in the context. The returned int becomes the exit
 * status. RunCli answers --help and -h itself, so a command started through it does not see these
 * words.
 */
#pragma once

#include "cli/CliCommand.h"

// One entry point per command; each lives in its own <Name>Command.cpp.
namespace corvane::cli {

int RunCategory(CliContext& context, const std::vector<std::string>& args);
// Writes only the rows to the output stream; the page label and the number found go to the error
// stream.
int RunCompanies(CliContext& context, const std::vector<std::string>& args);
// Compacts the main database even when the company database could not be compacted, and succeeds
// only if both worked. When both have the same name, one pass is made.
int RunCompact(CliContext& context, const std::vector<std::string>& args);
// Accepts "copy" as its only subcommand and fails if the target refuses even one row, although the
// number copied is still printed.
int RunDb(CliContext& context, const std::vector<std::string>& args);
int RunDecrypt(CliContext& context, const std::vector<std::string>& args);
int RunDedupe(CliContext& context, const std::vector<std::string>& args);
int RunEncrypt(CliContext& context, const std::vector<std::string>& args);
int RunEngine(CliContext& context, const std::vector<std::string>& args);
int RunEval(CliContext& context, const std::vector<std::string>& args);
int RunExport(CliContext& context, const std::vector<std::string>& args);
int RunFav(CliContext& context, const std::vector<std::string>& args);
int RunFormat(CliContext& context, const std::vector<std::string>& args);
int RunGet(CliContext& context, const std::vector<std::string>& args);
int RunInit(CliContext& context, const std::vector<std::string>& args);
int RunLists(CliContext& context, const std::vector<std::string>& args);
int RunMail(CliContext& context, const std::vector<std::string>& args);
int RunMatch(CliContext& context, const std::vector<std::string>& args);
int RunPracticeSite(CliContext& context, const std::vector<std::string>& args);
int RunResolve(CliContext& context, const std::vector<std::string>& args);
int RunSearch(CliContext& context, const std::vector<std::string>& args);
int RunSet(CliContext& context, const std::vector<std::string>& args);
int RunUrl(CliContext& context, const std::vector<std::string>& args);
int RunWizard(CliContext& context, const std::vector<std::string>& args);

} // namespace corvane::cli
