/*
 * Resolves a link against the address of its page and prints the result, without opening the
 * store. The work is done in GBK.
 */
#include "cli/Commands.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"

namespace corvane::cli {

int RunResolve(CliContext& context, const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return UsageError(context, *FindCommand("resolve"), "needs a page address and a link");
    }
    context.out << GbkToUtf8(ResolveLink(Utf8ToGbk(args[0]), Utf8ToGbk(args[1]))) << "\n";
    return kExitOk;
}

} // namespace corvane::cli
