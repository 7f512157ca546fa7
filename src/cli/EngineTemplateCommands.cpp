/*
 * Shows one engine field by field, or updates it from a file. Both parse an ID, open the store and
 * use its template key to read or write the engine; an ID not in the store gives a message and a
 * failure code.
 */
#include "cli/CatalogueArgs.h"
#include "cli/EngineSubcommands.h"
#include "cli/StoreAccess.h"
#include "engines/EngineEditing.h"
#include "engines/EngineFields.h"
#include "engines/EngineFiles.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {

int RunEngineShow(CliContext& context, const CliCommand& command,
                  const std::vector<std::string>& args) {
    std::string problem;
    const auto parsed = CliArgs::Parse(args, {}, problem);
    // A failed parse and a wrong word count both give no id; the message below tells them apart by
    // testing parsed.
    const auto id = parsed && parsed->Positional().size() == 1 ? ParseId(parsed->Positional()[0])
                                                               : std::nullopt;
    if (!id) {
        return UsageError(context, command, parsed ? "show needs one engine ID" : problem);
    }
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    const auto record = engines::LoadEngineFileRecord(store->Main(), *id, TemplateKeyOf(*store));
    if (!record) {
        context.err << "corvane-cli engine: no engine " << *id << "\n";
        return kExitFailure;
    }
    const auto texts = engines::EngineFileFieldTexts(*record);
    // Texts and column names are paired by index, so both lists must keep the same order, with a
    // column for each text. The texts are GBK and are converted for output.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        context.out << engines::kEngineFileColumns[i] << ": " << GbkToUtf8(texts[i]) << '\n';
    }
    return kExitOk;
}

int RunEngineUpdate(CliContext& context, const CliCommand& command,
                    const std::vector<std::string>& args) {
    std::string problem;
    const auto parsed = CliArgs::Parse(args, {}, problem);
    const auto id = parsed && parsed->Positional().size() == 2 ? ParseId(parsed->Positional()[0])
                                                               : std::nullopt;
    if (!id) {
        return UsageError(context, command,
                          parsed ? "update needs an engine ID and a FILE" : problem);
    }
    // The file is read before the store is opened, so a failed read leaves the store untouched.
    const engines::EngineFileRecord record = engines::ReadOneEngineFile(parsed->Positional()[1]);
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    if (!engines::UpdateEngineFromRecord(store->Main(), *id, record, TemplateKeyOf(*store))) {
        context.err << "corvane-cli engine: no engine " << *id << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace corvane::cli
