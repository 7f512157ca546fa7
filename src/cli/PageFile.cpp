/*
 * Reads a whole file as raw bytes, with no change of line ends or encoding.
 */
#include "cli/PageFile.h"

#include <fstream>
#include <sstream>

namespace corvane::cli {

std::optional<std::string> ReadPageFile(CliContext& context, std::string_view command,
                                        const std::filesystem::path& path) {
    std::error_code error;
    // The error_code form does not throw, so a missing path or a directory ends in the message
    // below.
    if (std::filesystem::is_regular_file(path, error)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Tells whether the file could be opened; an empty file passes and gives an empty string.
        if (in) {
            return std::move(bytes).str();
        }
    }
    context.err << "corvane-cli " << command << ": cannot read file '" << path.string() << "'\n";
    return std::nullopt;
}

} // namespace corvane::cli
