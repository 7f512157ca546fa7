#pragma once

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "engines/EngineSort.h"
#include "store/DataStore.h"

#include <cstdint>
#include <optional>
#include <string>

// Shared by the category and engine commands: ids, the --region / --industry
// / --keyword choice of a category node, and the template key.
namespace corvane::cli {

// --region ID and --industry ID, and the --keyword flag when allowed.
CliOptionSpec TargetOptions(bool keywordAllowed);

// The node chosen with "--region ID", "--industry ID" or (when allowed)
// "--keyword"; nullopt with `problem` set unless exactly one is given.
std::optional<engines::TEngineSort> ChosenNode(const CliArgs& args, bool keywordAllowed,
                                               std::string& problem);

// An engine or category id given as a word; nullopt unless a whole number.
std::optional<std::int64_t> ParseId(std::string_view word);

// True when the node is the keyword node or an existing category; else prints
// "no region category N" (or industry) for the command and returns false.
bool CheckNodeExists(CliContext& context, std::string_view command, store::Database& main,
                     const engines::TEngineSort& node);

// The key of the enciphered company-name template (setting TemplateKey).
std::string TemplateKeyOf(store::DataStore& store);

// Runs a command body, turning an escaping error into a message and exit 1.
template <typename Body> int GuardedRun(CliContext& context, std::string_view command, Body body) {
    try {
        return body();
    } catch (const std::exception& error) {
        context.err << "corvane-cli " << command << ": " << error.what() << "\n";
        return kExitFailure;
    }
}

} // namespace corvane::cli
