#pragma once

#include <filesystem>
#include <string>
#include <vector>

// "Start with the system": an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/corvane.desktop, else ~/.config/autostart/...).
namespace corvane::shell {

std::filesystem::path AutostartEntryPath();

// The entry's text for the command (program path first, then its arguments).
std::string AutostartEntryText(const std::vector<std::string>& command);

// Writes the entry (creating its folder). Throws std::runtime_error with the
// reason when it cannot be written.
void EnableAutostart(const std::vector<std::string>& command);

// Removes the entry; a missing entry is no error. Throws std::runtime_error
// when it exists and cannot be removed.
void DisableAutostart();

} // namespace corvane::shell
