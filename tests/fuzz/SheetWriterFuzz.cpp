// The spreadsheet writer on any values: the output is a whole sequence of
// records, begin first and end last, and no text cell exceeds its limit.
#include "FuzzInput.h"
#include "tools/SaveToExcel.h"

#include <cstring>
#include <sstream>

namespace {

using corvane::fuzz::Require;

// Three columns; each NUL-separated piece is one value, its first byte
// choosing the kind: 'i' an integer, 'f' a double from the next 8 bytes,
// 'n' null, anything else text.
class FuzzRows : public corvane::tools::RowSource {
public:
    explicit FuzzRows(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}

    const std::vector<corvane::tools::ExportColumn>& Columns() const override { return columns_; }
    std::int64_t Count() const override {
        return static_cast<std::int64_t>(pieces_.size() / columns_.size());
    }
    bool Next(std::vector<corvane::store::SqlValue>& values) override {
        if (next_ + columns_.size() > pieces_.size()) {
            return false;
        }
        values.clear();
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            values.push_back(Value(pieces_[next_++]));
        }
        return true;
    }

private:
    static corvane::store::SqlValue Value(const std::string& piece) {
        if (piece.starts_with('i')) {
            std::int64_t value = 0;
            std::memcpy(&value, piece.data() + 1, std::min<std::size_t>(piece.size() - 1, 8));
            return value;
        }
        if (piece.starts_with('f')) {
            double value = 0;
            std::memcpy(&value, piece.data() + 1, std::min<std::size_t>(piece.size() - 1, 8));
            return value;
        }
        if (piece.starts_with('n')) {
            return nullptr;
        }
        return piece;
    }

    std::vector<corvane::tools::ExportColumn> columns_{{"name", {}}, {"tel", {}}, {"cs1", {}}};
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
};

std::uint16_t U16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRows rows(corvane::fuzz::SplitInput(data, size, 64));
    corvane::tools::TDS2Excel writer(rows);
    std::ostringstream output;
    writer.WriteSheet(output, size % 2 == 0);
    const std::string bytes = output.str();

    std::size_t at = 0;
    std::uint16_t type = 0;
    bool first = true;
    while (at < bytes.size()) {
        Require(at + 4 <= bytes.size());
        type = U16(bytes, at);
        const std::uint16_t length = U16(bytes, at + 2);
        Require(at + 4 + length <= bytes.size());
        Require(!first || type == 0x0809);
        if (type == 0x0204) { // a text cell: row, column, format, length, bytes
            Require(length >= 8 && U16(bytes, at + 10) == length - 8u && length - 8u <= 254u);
        }
        first = false;
        at += 4 + length;
    }
    Require(type == 0x000A);
    return 0;
}
