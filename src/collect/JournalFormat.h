#pragma once

#include "collect/ResultRow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The byte layout of the result journal: a fixed header, then one record per
// result row. A record is its payload length and a CRC-32 of the payload
// (both 32-bit little-endian) followed by the payload, so a record cut off by
// a crash or a power cut is recognised and everything before it is kept.
namespace corvane::collect {

inline constexpr std::string_view kJournalHeader = "CORVANE ROWS 1\n";

// The bytes of one record.
std::string EncodeJournalRecord(const ResultRow& row);

struct JournalContents {
    std::vector<ResultRow> rows; // every whole record, in order
    bool headerValid = false;    // false: not a journal of this format, nothing read
    bool cutOff = false;         // bytes after the last whole record were ignored
};

// Reads a journal up to its last whole record.
JournalContents DecodeJournal(std::string_view bytes);

// CRC-32 (ISO-HDLC, as zlib computes it).
std::uint32_t Crc32(std::string_view bytes);

} // namespace corvane::collect
