#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The tip of the day: one line of hint.txt at a time, continuing after the
// tip shown last time (HitIndex).
namespace corvane::shell {

// The lines of the file (GBK), without line ends; empty when it is missing.
std::vector<std::string> ReadHintLines(const std::filesystem::path& file);

class TipOfTheDay {
public:
    // `storedIndex` is the HitIndex setting: the tip after it is shown first.
    TipOfTheDay(std::vector<std::string> lines, std::string_view storedIndex);

    // The tip shown now; empty when there are no tips.
    std::string Current() const;
    int Index() const { return index_; }
    // Moves to the next tip, after the last one back to the first.
    void Next();

private:
    int Following(int index) const;

    std::vector<std::string> lines_;
    int index_ = 0;
};

} // namespace corvane::shell
