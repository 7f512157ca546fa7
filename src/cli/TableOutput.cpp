/*
 * Writes GBK text as UTF-8 table cells, and an engine as one line of five tab-separated columns.
 */
#include "cli/TableOutput.h"

#include "cli/TerminalText.h"
#include "templates/GbkCodec.h"

#include <string>

namespace corvane::cli {

void WriteCell(std::ostream& out, std::string_view gbk) {
    std::string text = GbkToUtf8(gbk);
    // Bytes of multi-byte UTF-8 characters are 0x80 or more, so only real control characters
    // become blanks: "A\tB" gives "A B".
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = ' ';
        }
    }
    out << text;
}

void WriteEngineLine(std::ostream& out, std::int64_t id, std::string_view name,
                     std::string_view stateText, std::int64_t resultCount,
                     std::string_view pagesText) {
    out << id << '\t' << TerminalField(name) << '\t' << TerminalField(stateText) << '\t'
        << resultCount << '\t' << TerminalField(pagesText) << '\n';
}

} // namespace corvane::cli
