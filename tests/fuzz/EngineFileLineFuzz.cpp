// Engine files of any content: every line either parses or is refused, and a
// parsed engine written back stays one line that reads back the same.
#include "FuzzInput.h"
#include "engines/EngineFileLine.h"

using corvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane::engines;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    for (const std::string_view line : SplitEngineFileLines(content)) {
        const auto read = ParseEngineFileLine(line);
        if (!read) {
            continue;
        }
        // Writing may settle a lone CR once; from then on a round trip is exact.
        const std::string written = FormatEngineFileLine(*read);
        Require(SplitEngineFileLines(written).size() == 1);
        const auto reread = ParseEngineFileLine(written);
        Require(reread.has_value());
        const auto again = ParseEngineFileLine(FormatEngineFileLine(*reread));
        Require(again.has_value() && *again == *reread);
    }
    return 0;
}
