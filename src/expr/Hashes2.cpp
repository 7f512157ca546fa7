/*
 * Folds a name to the key under which TNameTable stores and finds it; " IfThen " becomes "IFTHEN".
 */
#include "expr/Hashes2.h"

namespace corvane {
namespace {

bool IsGbkLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

} // namespace

std::string NormaliseName(std::string_view name) {
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') {
        name.remove_prefix(1);
    }
    // No GBK trail byte is as low as a space, so trimming from the back cannot split a two-byte
    // character.
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') {
        name.remove_suffix(1);
    }
    std::string result(name);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto byte = static_cast<unsigned char>(result[i]);
        if (IsGbkLeadByte(byte)) {
            ++i; // a trail byte may look like an ASCII letter
        } else if (byte >= 'a' && byte <= 'z') {
            result[i] = static_cast<char>(byte - 'a' + 'A');
        }
    }
    return result;
}

} // namespace corvane
