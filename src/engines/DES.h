#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Single DES (FIPS 46-3) in ECB mode with a hexadecimal text form, used for
// the enciphered company-name template and for settings that carry keys of
// their own.
namespace corvane {

class DesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Enciphers the bytes of `text` (zero-padded to whole 8-byte blocks) under the
// first 8 bytes of `key` (zero-padded when shorter) and returns upper-case hex.
// Throws DesError when the text ends in a 0x00 byte, which the padding would
// swallow.
std::string DesEncryptHex(std::string_view text, std::string_view key);

// Deciphers hex text (either case; non-hex characters are skipped, an odd last
// digit and an incomplete last block are dropped) and removes trailing 0x00
// bytes. A wrong key is not detected: the bytes come back garbled.
std::string DesDecryptHex(std::string_view hex, std::string_view key);

// The company-name template cipher: DesEncryptHex with the template key.
std::string EncryptTemplate(std::string_view text, std::string_view key);

// DesDecryptHex with the template key; on any error the input comes back unchanged.
std::string DecryptTemplate(std::string_view text, std::string_view key);

} // namespace corvane
