#include "cli/Commands.h"

#include <array>

namespace corvane::cli {
namespace {

// Keep sorted by name; help lists them in this order.
constexpr std::array kCommands = {
    CliCommand{"compact", "reclaim the space of deleted companies in cominfo.jdb",
               "usage: corvane-cli [--data DIR] compact\n", RunCompact},
    CliCommand{"decrypt", "decipher a company-name template",
               "usage: corvane-cli decrypt HEX [--key KEY]\n"
               "  Prints the plain text of the cipher text HEX, deciphered with KEY or the\n"
               "  template key.\n",
               RunDecrypt},
    CliCommand{"encrypt", "encipher a company-name template",
               "usage: corvane-cli encrypt TEXT [--key KEY]\n"
               "  Prints TEXT enciphered with KEY or the template key, as hex digits.\n",
               RunEncrypt},
    CliCommand{"eval", "evaluate an expression of the URL-template language",
               "usage: corvane-cli eval EXPR\n"
               "  Prints the value of EXPR, for example: corvane-cli eval '(3-1)*20'\n",
               RunEval},
    CliCommand{"get", "print a setting (its built-in default when unset)",
               "usage: corvane-cli [--data DIR] get KEY\n", RunGet},
    CliCommand{"init", "create or upgrade the data folder and print its databases",
               "usage: corvane-cli [--data DIR] init\n"
               "  Creates main.jdb and cominfo.jdb with the installation data in a new data\n"
               "  folder, or brings an existing one up to the current schema.\n",
               RunInit},
    CliCommand{"match", "apply a field template to a saved page",
               "usage: corvane-cli match TEMPLATE FILE [--limit N] [--utf8]\n"
               "  Prints the value(s) the field template finds in the page in FILE (GBK\n"
               "  bytes; UTF-8 with --utf8), each cut to N bytes (default 8000).\n",
               RunMatch},
    CliCommand{"resolve", "make a link absolute against a page address",
               "usage: corvane-cli resolve PAGE-ADDRESS LINK\n", RunResolve},
    CliCommand{"set", "store a setting", "usage: corvane-cli [--data DIR] set KEY VALUE\n",
               RunSet},
    CliCommand{"url", "build a list-page address from a URL template",
               "usage: corvane-cli url TEMPLATE --page N [--keyword K] [--region R]\n"
               "  Fills keyword, region and page placeholders and evaluates <expressions>.\n",
               RunUrl},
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
