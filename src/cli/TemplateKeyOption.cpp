#include "cli/TemplateKeyOption.h"

#include "store/DataFolder.h"
#include "store/TemplateKeySetting.h"
#include "templates/GbkCodec.h"

namespace corvane::cli {

std::string TemplateKeyFor(const CliContext& context, const CliArgs& args) {
    if (const std::optional<std::string> key = args.Value("--key")) {
        return Utf8ToGbk(*key);
    }
    // The key stored in the data folder, or the built-in one without a folder.
    return store::TemplateKeyOfDataFolder(store::ResolveDataFolder(context.dataDir));
}

CliOptionSpec TemplateKeyOptions() {
    return CliOptionSpec{{"--key"}, {}, {}};
}

} // namespace corvane::cli
