// Field templates (regular expressions, delimiter pairs, "||" alternatives)
// on any page: a value or nothing, never a crash, an error or a hang.
#include "FuzzInput.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // template, length limit, page
    const auto texts = corvane::fuzz::SplitInput(data, size, 3);
    const std::size_t limit = corvane::fuzz::SmallNumber(texts[1], 1000);
    corvane::GetMatch(texts[2], texts[0], limit);
    // The block chooser over the "^"-separated pieces of the page.
    corvane::GetMatchMB3(corvane::SplitText(texts[2], "^"), texts[0], limit);
    return 0;
}
