/*
 * Turns result rows into checksummed binary records and reads them back. Encoding writes the
 * engine id and the text fields, each with its length in front, and puts the payload's length and
 * checksum before them. Decoding walks the records from the header on and stops at the first one
 * that is short, oversized, fails its checksum or does not parse, keeping the rows before it. Both
 * directions take the fields from one shared list, so they cannot disagree on the order.
 */
#include "collect/JournalFormat.h"

#include <array>
#include <optional>
#include <utility>

namespace corvane::collect {
namespace {

// A record larger than this is taken for damage, not for a company.
constexpr std::uint32_t kMaxPayload = 64u << 20;

// Thirteen named fields and eight extras. A row with all of them empty takes 4 + 21 * 4 = 88
// payload bytes, 96 with the record's own 8.
constexpr std::size_t kTextFields = 13 + 8;

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            // One step of the reflected CRC: the lowest bit leaves first, and the polynomial is
            // mixed in when that bit was set.
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

void PutU32(std::string& out, std::uint32_t value) {
    // Lowest byte first whatever the machine's byte order: 258 is written as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // The caller must have checked that four bytes are there. Without the cast a char above
        // 127 could be negative and set the higher bits.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The text fields of a row (const or not) in record order.
template <typename Row>
std::array<decltype(&std::declval<Row&>().name), kTextFields> TextFields(Row& row) {
    // This order is part of the file format: swapping two entries would load existing journals
    // into the wrong fields.
    return {&row.name,      &row.tel,       &row.fax,       &row.address,   &row.postcode,
            &row.contact,   &row.position,  &row.mobile,    &row.scope,     &row.email,
            &row.homePage,  &row.intro,     &row.source,    &row.extras[0], &row.extras[1],
            &row.extras[2], &row.extras[3], &row.extras[4], &row.extras[5], &row.extras[6],
            &row.extras[7]};
}

std::optional<ResultRow> DecodePayload(std::string_view payload) {
    if (payload.size() < 4) {
        return std::nullopt;
    }
    ResultRow row;
    // A negative id survives the round trip: -1 is stored as four FF bytes.
    row.engineId = static_cast<std::int32_t>(GetU32(payload, 0));
    std::size_t at = 4;
    for (std::string* field : TextFields(row)) {
        if (payload.size() - at < 4) {
            return std::nullopt;
        }
        const std::uint32_t length = GetU32(payload, at);
        at += 4;
        // Compared with what is left, not as at + length, so a huge damaged length cannot overflow
        // the sum.
        if (payload.size() - at < length) {
            return std::nullopt;
        }
        field->assign(payload.substr(at, length));
        at += length;
    }
    // Bytes left after the last field mean the payload has another layout, so the row is refused.
    if (at != payload.size()) {
        return std::nullopt;
    }
    return row;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Built on the first call; the language makes this initialisation safe between threads.
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string EncodeJournalRecord(const ResultRow& row) {
    std::string payload;
    PutU32(payload, static_cast<std::uint32_t>(row.engineId));
    for (const std::string* field : TextFields(row)) {
        PutU32(payload, static_cast<std::uint32_t>(field->size()));
        payload += *field;
    }
    std::string record;
    record.reserve(payload.size() + 8);
    PutU32(record, static_cast<std::uint32_t>(payload.size()));
    PutU32(record, Crc32(payload));
    record += payload;
    return record;
}

JournalContents DecodeJournal(std::string_view bytes) {
    JournalContents contents;
    if (!bytes.starts_with(kJournalHeader)) {
        return contents;
    }
    contents.headerValid = true;
    std::size_t at = kJournalHeader.size();
    while (at < bytes.size()) {
        if (bytes.size() - at < 8) {
            break;
        }
        const std::uint32_t length = GetU32(bytes, at);
        const std::uint32_t crc = GetU32(bytes, at + 4);
        // The test above ensures that taking off 8 cannot wrap below zero.
        if (length > kMaxPayload || bytes.size() - at - 8 < length) {
            break;
        }
        const std::string_view payload = bytes.substr(at + 8, length);
        if (Crc32(payload) != crc) {
            break;
        }
        auto row = DecodePayload(payload);
        if (!row) {
            break;
        }
        contents.rows.push_back(std::move(*row));
        // Moves on only after the row is kept, so a break leaves this position at the start of the
        // bad record.
        at += 8 + length;
    }
    // True after any break; a journal holding just the header gives no rows and false.
    contents.cutOff = at < bytes.size();
    return contents;
}

} // namespace corvane::collect
