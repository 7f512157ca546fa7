/*
 * Runs a Python reader script on a table file and turns its printed text into a ReadTable. The
 * command line is shell-quoted, its whole output is collected, and after a clean exit the text is
 * cut into lines and then cells. A marker line opens a sheet and later rows go to the last sheet
 * opened, so line order matters.
 */
#include "TableReader.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>

namespace corvane::tools::test {
namespace {

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = line.find(separator, from);
        // With no separator left, at is npos and the count is huge, so substr runs to the end. An
        // empty line gives one empty part.
        parts.push_back(line.substr(from, at - from));
        if (at == std::string::npos) {
            return parts;
        }
        from = at + 1;
    }
}

// Undoes the reader's \\, \n and \r.
std::string Unescaped(const std::string& cell) {
    std::string text;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            const char next = cell[++i];
            text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            text += cell[i];
        }
    }
    return text;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A quote inside single quotes closes the string, adds an escaped quote and reopens it:
        // a'b becomes 'a'\''b'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

ReadTable ReadWithRealReader(const std::filesystem::path& file) {
    // Stderr joins stdout, so the exception below can carry the reader's own error text.
    const std::string command = Quoted(CORVANE_PYTHON3) + " " + Quoted(CORVANE_READ_TABLE) + " " +
                                Quoted(file.string()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("reader failed on " + file.string() + ": " + output);
    }
    ReadTable table;
    for (const std::string& line : Split(output, '\n')) {
        if (line == "\x1e") {
            table.sheets.emplace_back();
        } else if (line.starts_with("widths:")) {
            table.widths = Split(line.substr(7), ',');
        } else if (!line.empty() || !table.sheets.empty()) {
            if (table.sheets.empty()) {
                throw std::runtime_error("unexpected reader output: " + output);
            }
            if (!line.empty()) {
                std::vector<std::string> cells = Split(line, '\x1f');
                for (std::string& cell : cells) {
                    // Unescaping waits until lines and cells are split, so a line break inside a
                    // cell can't cut its row.
                    cell = Unescaped(cell);
                }
                table.sheets.back().push_back(std::move(cells));
            }
        }
    }
    return table;
}

} // namespace corvane::tools::test
