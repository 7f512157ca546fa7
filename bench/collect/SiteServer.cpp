// Serves the generated directory site on 127.0.0.1 for the whole-run
// benchmark (bench/collect/run.sh). Prints the site's base URL, then answers
// commands on standard input until it closes:
//   count   prints the number of requests served since the last count
#include "DirectorySite.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int NumberArgument(int argc, char** argv, const std::string& name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return std::atoi(argv[i + 1]);
        }
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    corvane::bench::DirectorySiteShape shape;
    shape.listPages = NumberArgument(argc, argv, "--lists", shape.listPages);
    shape.companiesPerList = NumberArgument(argc, argv, "--companies", shape.companiesPerList);
    const int delayMs = NumberArgument(argc, argv, "--delay-ms", 20);
    if (shape.listPages < 1 || shape.companiesPerList < 1 || delayMs < 0) {
        std::cerr << "usage: bench_collect_site [--lists N] [--companies N] [--delay-ms MS]\n";
        return 2;
    }

    corvane::test::LocalHttpServer server;
    corvane::bench::ServeDirectorySite(server, shape);
    server.SetResponseDelay(std::chrono::milliseconds(delayMs));
    std::cout << server.Url("/") << std::endl;

    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "count") {
            std::cout << server.RequestCount() << std::endl;
            server.ClearRequests();
        }
    }
    return 0;
}
