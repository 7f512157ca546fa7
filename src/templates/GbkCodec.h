#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The core keeps page and template text as GBK (code page 936) bytes; these
// conversions are used only at the edges (downloads, database, terminal, GUI).
namespace corvane {

// UTF-8 to GBK; characters GBK cannot hold, and malformed UTF-8 bytes, become "?".
std::string Utf8ToGbk(std::string_view utf8);

// GBK to UTF-8; malformed GBK bytes become "?".
std::string GbkToUtf8(std::string_view gbk);

// Encodings pages arrive in.
enum class PageCharset { Gbk, Utf8, Utf16Le, Utf16Be, Gb18030, Big5, Latin1 };

// Page bytes in that encoding to GBK (no byte-order mark expected); what GBK
// cannot hold, and malformed sequences, become "?". Gbk is taken as it is.
// Big5 is read as Big5-HKSCS, Latin1 as windows-1252, as browsers do.
std::string ToGbk(std::string_view bytes, PageCharset charset);

// The first count characters of GBK text (all of it when shorter).
std::string_view FirstCharacters(std::string_view gbk, std::size_t count);

// Width in bytes of the GBK character that starts with this byte (1 or 2).
inline std::size_t GbkCharWidth(unsigned char lead) {
    return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
}

// Byte offset of the character boundary at or before `limit`, so a cut there
// never splits a double-byte character.
std::size_t GbkBoundaryAtOrBefore(std::string_view gbk, std::size_t limit);

// The first at most `limit` bytes of the text, dropping a double-byte
// character that would be cut in half.
std::string GbkTruncate(std::string_view gbk, std::size_t limit);

// Position of the first occurrence of `needle` that starts on a character
// boundary, or npos. Separator scans use it so a separator byte is never found
// inside a double-byte character.
std::size_t GbkFind(std::string_view text, std::string_view needle, std::size_t from = 0);

} // namespace corvane
