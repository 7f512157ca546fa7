#pragma once

#include "cli/CliCommand.h"

#include <filesystem>
#include <optional>
#include <string>

namespace corvane::cli {

// The bytes of a saved page; nullopt (after "corvane-cli COMMAND: cannot read
// file ..." on err) when it is no readable file.
std::optional<std::string> ReadPageFile(CliContext& context, std::string_view command,
                                        const std::filesystem::path& path);

} // namespace corvane::cli
