#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small INI file (Update.ini): "[section]" lines and "key=value" lines.
// Names compare without regard to letter case; lines it does not change are
// written back as they were.
namespace corvane::shell {

class IniFile {
public:
    // A missing or unreadable file reads as empty.
    explicit IniFile(std::filesystem::path file);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // Writes the file (creating it). Throws std::runtime_error when it cannot.
    void Save() const;

private:
    // Index of the section's header line, or npos.
    std::size_t FindSection(std::string_view section) const;
    // Index of the key's line inside the section starting after `header`, or npos.
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    std::filesystem::path file_;
    std::vector<std::string> lines_;
};

} // namespace corvane::shell
