/*
 * Writes or removes the desktop entry that starts the program at login. Enabling and disabling
 * work out the same path from the environment, so both must run with the same XDG_CONFIG_HOME and
 * HOME to reach the same file. The entry's text is built apart from the writing, with each command
 * argument quoted as the format requires.
 */
#include "shell/Autostart.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace corvane::shell {
namespace {

// An Exec argument: quoted when it holds anything but plain characters, with
// the characters the desktop entry format reserves inside quotes escaped.
std::string ExecArgument(const std::string& argument) {
    // An empty argument counts as not plain and becomes "", because unquoted it would vanish from
    // the command line.
    const bool plain = !argument.empty() && argument.find_first_not_of(
                                                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS"
                                                "TUVWXYZ0123456789/._-+=,:@") == std::string::npos;
    if (plain) {
        return argument;
    }
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c == '%' ? std::string("%%") : std::string(1, c); // "%" starts a field code
    }
    // In the key's value a backslash itself is written twice.
    std::string escaped;
    // The second pass covers the whole quoted text, including the backslashes just added: a$b
    // becomes "a\$b" and then "a\\$b", and a single backslash ends up as four.
    for (const char c : quoted + "\"") {
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return escaped;
}

std::filesystem::path ConfigHome() {
    // A relative or empty value is ignored, as the XDG base directory rules ask for an absolute
    // path.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return config;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

} // namespace

std::filesystem::path AutostartEntryPath() {
    return ConfigHome() / "autostart" / "corvane.desktop";
}

std::string AutostartEntryText(const std::vector<std::string>& command) {
    std::string exec;
    for (const std::string& argument : command) {
        // ExecArgument never returns an empty text, so exec is empty only before the first
        // argument and no leading space appears.
        exec += (exec.empty() ? "" : " ") + ExecArgument(argument);
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Corvane\n"
           "Comment=Collects company records from business-directory websites\n"
           "Exec=" +
           exec +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

void EnableAutostart(const std::vector<std::string>& command) {
    const std::filesystem::path file = AutostartEntryPath();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        throw std::runtime_error("cannot create " + file.parent_path().string() + ": " +
                                 error.message());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << AutostartEntryText(command);
    // Closing flushes the buffer, so the test after it also catches a write that fails late, such
    // as on a full disk; a failed open shows up there too.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void DisableAutostart() {
    const std::filesystem::path file = AutostartEntryPath();
    std::error_code error;
    // remove reports no error for a missing file, so disabling twice works.
    std::filesystem::remove(file, error);
    if (error) {
        throw std::runtime_error("cannot remove " + file.string() + ": " + error.message());
    }
}

} // namespace corvane::shell
