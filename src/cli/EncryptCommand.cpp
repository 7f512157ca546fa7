/*
 * Encrypts one text argument as a template: UTF-8 input becomes GBK, EncryptTemplate enciphers it
 * with the key the options select, and the result goes to context.out.
 */
#include "cli/Commands.h"
#include "cli/TemplateKeyOption.h"
#include "engines/DES.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {

int RunEncrypt(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand("encrypt");
    std::string problem;
    const std::optional<CliArgs> parsed = CliArgs::Parse(args, TemplateKeyOptions(), problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    if (parsed->Positional().size() != 1) {
        return UsageError(context, command, "needs one TEXT");
    }
    // Only DesError becomes a message and a failure code here; any other exception passes to the
    // caller.
    try {
        context.out << EncryptTemplate(Utf8ToGbk(parsed->Positional()[0]),
                                       TemplateKeyFor(context, *parsed))
                    << "\n";
    } catch (const DesError& error) {
        context.err << "corvane-cli encrypt: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace corvane::cli
