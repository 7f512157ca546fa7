/*
 * Takes one hex cipher text, checks its shape, decrypts it with the key that the template key
 * options select and prints the GBK plain text as UTF-8.
 */
#include "cli/Commands.h"
#include "cli/TemplateKeyOption.h"
#include "engines/DES.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {
namespace {

// Whole 8-byte blocks of hex digits; anything else was never enciphered here.
bool IsCipherText(std::string_view hex) {
    // Two digits make a byte, so 8 bytes take 16 characters: 32 digits pass and 18 fail. An empty
    // argument passes as zero blocks.
    return hex.size() % 16 == 0 &&
           hex.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

} // namespace

int RunDecrypt(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand("decrypt");
    std::string problem;
    const std::optional<CliArgs> parsed = CliArgs::Parse(args, TemplateKeyOptions(), problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    if (parsed->Positional().size() != 1) {
        return UsageError(context, command, "needs one HEX cipher text");
    }
    const std::string& hex = parsed->Positional()[0];
    // Malformed text is a plain failure, not a usage error, and never reaches DesDecryptHex.
    if (!IsCipherText(hex)) {
        context.err << "corvane-cli decrypt: not a cipher text (hex digits in groups of 16)\n";
        return kExitFailure;
    }
    context.out << GbkToUtf8(DesDecryptHex(hex, TemplateKeyFor(context, *parsed))) << "\n";
    return kExitOk;
}

} // namespace corvane::cli
