/*
 * Holds an INI file as a list of text lines, read once at construction, and finds sections and
 * keys by scanning that list on each call. Value and SetValue both go through FindSection and then
 * FindKey, so they agree on which line holds a key. SetValue changes only the list in memory;
 * nothing reaches the disk until Save writes the whole list back.
 */
#include "shell/IniFile.h"

#include "base/AsciiText.h"

#include "base/PrivateFile.h"

#include <fstream>

namespace corvane::shell {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsHeader(std::string_view line) {
    line = Trim(line);
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

std::string_view HeaderName(std::string_view line) {
    line = Trim(line);
    return Trim(line.substr(1, line.size() - 2));
}

// The first '=' divides the line, so " Url = a=b" has the key "Url". A line without '=' yields an
// empty name, which keeps blank lines and plain text from matching a named key.
std::string_view KeyOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
}

} // namespace

IniFile::IniFile(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines_.push_back(line);
    }
}

std::size_t IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (IsHeader(lines_[i]) && EqualsNoCase(HeaderName(lines_[i]), section)) {
            return i;
        }
    }
    return kNone;
}

std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
    // Stops at the next header, so a key of the same name in a later section is not found. Of
    // duplicates within the section, the first line wins.
    for (std::size_t i = header + 1; i < lines_.size() && !IsHeader(lines_[i]); ++i) {
        if (EqualsNoCase(KeyOf(lines_[i]), key)) {
            return i;
        }
    }
    return kNone;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const std::size_t header = FindSection(section);
    const std::size_t line = header == kNone ? kNone : FindKey(header, key);
    if (line == kNone) {
        return std::nullopt;
    }
    const std::string& text = lines_[line];
    // Only the text up to the first '=' is dropped, so "a=b=c" gives "b=c".
    return std::string(Trim(std::string_view(text).substr(text.find('=') + 1)));
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::size_t header = FindSection(section);
    if (header == kNone) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(entry);
        return;
    }
    if (const std::size_t line = FindKey(header, key); line != kNone) {
        lines_[line] = entry;
        return;
    }
    // A new key goes just before the next header, or at the end of the list, so it cannot land in
    // another section.
    std::size_t end = header + 1;
    while (end < lines_.size() && !IsHeader(lines_[end])) {
        ++end;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(end), entry);
}

void IniFile::Save() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line + "\r\n";
    }
    ReplaceFileContents(file_, text);
}

} // namespace corvane::shell
