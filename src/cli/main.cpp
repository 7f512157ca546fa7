/*
 * Passes the arguments, program name included, and the standard streams to RunCli.
 */
#include "cli/CliCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return corvane::cli::RunCli(args, std::cout, std::cerr);
}
