#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a `.cpt` engine file: 27 "^"-separated fields, carets inside a
// value written as form feeds, line breaks and spaces as control bytes, GBK.
namespace corvane::engines {

// The values an engine file carries, as the engine list holds them: the
// company-name template deciphered and the "#10"/"#13" codes of the field
// templates expanded.
struct EngineFileRecord {
    std::string name;
    std::string listTemplate; // tabletemplate
    std::string listUrl;      // tableurl
    std::string comName;      // plain text here; enciphered in the table
    std::string comLxr;
    std::string comZw;
    std::string comJyfw;
    std::string comTel;
    std::string comFax;
    std::string comAddress;
    std::string comPostCode;
    std::string comEmail;
    std::string comUrl;
    std::string jj;
    int pageCount = 1;
    std::string comMobile;
    std::string cookie;
    std::string pageCs;
    bool referer = false;
    int encoding = 0;                 // bm
    std::array<std::string, 6> extra; // cs1 .. cs6
    bool pageNoReferer = false;

    bool operator==(const EngineFileRecord&) const = default;
};

inline constexpr std::size_t kEngineFileFieldCount = 27;

// The line without its CR LF ending.
std::string FormatEngineFileLine(const EngineFileRecord& record);

// nullopt for a line with fewer than three fields or with a field that is not
// well-formed GBK text (a NUL byte, a file in another encoding).
std::optional<EngineFileRecord> ParseEngineFileLine(std::string_view line);

// Why ParseEngineFileLine refuses the line (English); empty when it does not.
std::string EngineFileLineProblem(std::string_view line);

// Splits file content at CR LF, LF and a lone CR; a final line break adds no
// empty line.
std::vector<std::string_view> SplitEngineFileLines(std::string_view content);

// Keeps the decimal digits of the text; 1 when none is left or the number does
// not fit in 32 bits.
int ReadDigitsOnly(std::string_view text);

} // namespace corvane::engines
