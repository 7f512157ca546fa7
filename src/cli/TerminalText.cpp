#include "cli/TerminalText.h"

#include "templates/GbkCodec.h"

#include <cstdio>

namespace corvane::cli {
namespace {

// Escapes the control characters (C0 and DEL; text converted from GBK holds
// no others); keepLines keeps LF and TAB and drops the CR of a CR LF.
std::string Escape(std::string_view utf8, bool keepLines) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (keepLines && byte == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            continue;
        }
        if ((byte >= 0x20 && byte != 0x7f) || (keepLines && (byte == '\n' || byte == '\t'))) {
            out += utf8[i];
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
    }
    return out;
}

} // namespace

std::string TerminalField(std::string_view gbk) {
    return Escape(GbkToUtf8(gbk), false);
}

std::string TerminalLines(std::string_view gbk) {
    return Escape(GbkToUtf8(gbk), true);
}

} // namespace corvane::cli
