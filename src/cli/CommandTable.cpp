#include "cli/Commands.h"

#include <array>

namespace corvane::cli {
namespace {

// Keep sorted by name; help lists them in this order.
constexpr std::array kCommands = {
    CliCommand{"version", "print the program version", "usage: corvane-cli version\n",
               [](CliContext& context, const std::vector<std::string>&) {
                   context.out << "corvane-cli 0.1.0\n";
                   return kExitOk;
               }},
};

} // namespace

std::span<const CliCommand> AllCommands() {
    return kCommands;
}

} // namespace corvane::cli
