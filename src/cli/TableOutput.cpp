#include "cli/TableOutput.h"

#include "templates/GbkCodec.h"

#include <string>

namespace corvane::cli {

void WriteCell(std::ostream& out, std::string_view gbk) {
    std::string text = GbkToUtf8(gbk);
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = ' ';
        }
    }
    out << text;
}

} // namespace corvane::cli
