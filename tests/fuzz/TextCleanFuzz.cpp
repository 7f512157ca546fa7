// Clean-up of extracted values and links on any bytes; the promises the
// callers rely on are checked.
#include "FuzzInput.h"
#include "templates/TextClean.h"

using corvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // text, separator or search text, replacement, length limit
    const auto texts = corvane::fuzz::SplitInput(data, size, 4);
    const std::string& text = texts[0];
    const std::size_t limit = corvane::fuzz::SmallNumber(texts[3], 300);

    Require(corvane::CleanValue(text, limit).size() <= limit);
    corvane::CollapseSpaces(corvane::StripTags(text));
    corvane::RemoveLabelMarks(text);
    corvane::CleanLink(text);
    const std::string url = corvane::CheckUrl(text);
    Require(url.empty() || url == text);
    corvane::DigitsToInt(text);
    corvane::ToIntOrMinusOne(text);

    const auto pieces = corvane::SplitText(text, texts[1]);
    if (!pieces.empty()) {
        corvane::PickElement(text, pieces.size() - 1);
    }
    corvane::ReplaceAll(text, texts[1], texts[2]);
    return 0;
}
