/*
 * Reads the hint lines and steps through them in a circle, with Following choosing each index for
 * both the constructor and Next.
 */
#include "shell/TipOfTheDay.h"

#include "store/Settings.h"

#include <fstream>

namespace corvane::shell {

std::vector<std::string> ReadHintLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

TipOfTheDay::TipOfTheDay(std::vector<std::string> lines, std::string_view storedIndex)
    : lines_(std::move(lines)) {
    index_ = Following(store::ParseIntegerSetting(storedIndex, -1));
}

int TipOfTheDay::Following(int index) const {
    // Widened so that adding 1 to the largest int cannot overflow. With three lines, index 2 gives
    // 3 and wraps to 0; a stored -1 also gives 0.
    const long long next = static_cast<long long>(index) + 1;
    return next < 0 || next >= static_cast<long long>(lines_.size()) ? 0 : static_cast<int>(next);
}

std::string TipOfTheDay::Current() const {
    // With no lines index_ is still 0, which would be out of range.
    return lines_.empty() ? std::string() : lines_[static_cast<std::size_t>(index_)];
}

void TipOfTheDay::Next() {
    index_ = Following(index_);
}

} // namespace corvane::shell
