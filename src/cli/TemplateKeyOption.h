#pragma once

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"

#include <string>

namespace corvane::cli {

// The cipher key of encrypt and decrypt, as GBK bytes: --key when given,
// else the template key.
std::string TemplateKeyFor(const CliContext& context, const CliArgs& args);

// The options of encrypt and decrypt.
CliOptionSpec TemplateKeyOptions();

} // namespace corvane::cli
