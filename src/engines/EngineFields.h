#pragma once

#include "engines/EngineFileLine.h"

#include <array>
#include <string>
#include <string_view>

// The fields of an engine record by the names of their engine columns.
namespace corvane::engines {

// The engine column of each field of an engine-file line, in file order.
inline constexpr std::array<std::string_view, kEngineFileFieldCount> kEngineFileColumns = {
    "name",
    "tabletemplate",
    "tableurl",
    "comname",
    "comlxr",
    "comzw",
    "comjyfw",
    "comtel",
    "comfax",
    "comaddress",
    "compostcode",
    "comemail",
    "comurl",
    "jj",
    "pagecount",
    "commobile",
    "cookie",
    "pagecs",
    "refererbz",
    "bm",
    "cs1",
    "cs2",
    "cs3",
    "cs4",
    "cs5",
    "cs6",
    "PageNorefererbz"};

// The record's fields as texts in file order; numbers in decimal, flags 0 or 1.
std::array<std::string, kEngineFileFieldCount> EngineFileFieldTexts(const EngineFileRecord& record);

// The field template of the record stored in the named engine column (any
// letter case: "ComZW" is comzw); null for a column that holds no field template.
std::string* FieldTemplateOf(EngineFileRecord& record, std::string_view column);

} // namespace corvane::engines
