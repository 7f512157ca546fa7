#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "templates/GbkCodec.h"
#include "templates/TemplateMatch.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace corvane::cli {
namespace {

constexpr std::size_t kDefaultLimit = 8000;

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        return std::nullopt;
    }
    return std::move(bytes).str();
}

} // namespace

int RunMatch(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand("match");
    std::string problem;
    const auto parsed = CliArgs::Parse(args, {{"--limit"}, {}, {"--utf8"}}, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    if (parsed->Positional().size() != 2) {
        return UsageError(context, command, "needs a template and a file");
    }
    std::size_t limit = kDefaultLimit;
    if (const auto text = parsed->Value("--limit")) {
        const auto number = ParseInteger(*text);
        if (!number || *number < 0) {
            return UsageError(context, command, "--limit needs a number of bytes");
        }
        limit = static_cast<std::size_t>(*number);
    }
    const std::string& file = parsed->Positional()[1];
    auto page = ReadWholeFile(file);
    if (!page) {
        context.err << "corvane-cli match: cannot read file '" << file << "'\n";
        return kExitFailure;
    }
    if (parsed->Has("--utf8")) {
        page = Utf8ToGbk(*page);
    }
    const std::string fieldTemplate = Utf8ToGbk(parsed->Positional()[0]);
    context.out << TerminalLines(GetMatch(*page, fieldTemplate, limit)) << "\n";
    return kExitOk;
}

} // namespace corvane::cli
