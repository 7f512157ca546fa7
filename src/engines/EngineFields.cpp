/*
 * Links the members of an engine-file record to engine columns in two ways. EngineFileFieldTexts
 * gives the values by position, for code that walks kEngineFileColumns, and FieldTemplateOf finds
 * one template by column name and returns a pointer through which the caller can change it in
 * place.
 */
#include "engines/EngineFields.h"

#include "base/AsciiText.h"

namespace corvane::engines {
namespace {

std::string Flag(bool value) {
    return value ? "1" : "0";
}

} // namespace

std::array<std::string, kEngineFileFieldCount> EngineFileFieldTexts(const EngineFileRecord& r) {
    // The order must match kEngineFileColumns entry by entry; the page count, for example, is
    // index 14 in both. Swapping two entries still compiles but puts values under the wrong
    // columns.
    return {r.name,
            r.listTemplate,
            r.listUrl,
            r.comName,
            r.comLxr,
            r.comZw,
            r.comJyfw,
            r.comTel,
            r.comFax,
            r.comAddress,
            r.comPostCode,
            r.comEmail,
            r.comUrl,
            r.jj,
            std::to_string(r.pageCount),
            r.comMobile,
            r.cookie,
            r.pageCs,
            Flag(r.referer),
            std::to_string(r.encoding),
            r.extra[0],
            r.extra[1],
            r.extra[2],
            r.extra[3],
            r.extra[4],
            r.extra[5],
            Flag(r.pageNoReferer)};
}

std::string* FieldTemplateOf(EngineFileRecord& r, std::string_view column) {
    // The pointers lead into `r`, so a result lasts no longer than that record. Columns such as
    // "cookie" and "pagecount" are not listed and give null.
    const std::array<std::pair<std::string_view, std::string*>, 18> fields = {{
        {"comname", &r.comName},
        {"comlxr", &r.comLxr},
        {"comzw", &r.comZw},
        {"comjyfw", &r.comJyfw},
        {"comtel", &r.comTel},
        {"comfax", &r.comFax},
        {"comaddress", &r.comAddress},
        {"compostcode", &r.comPostCode},
        {"comemail", &r.comEmail},
        {"comurl", &r.comUrl},
        {"jj", &r.jj},
        {"commobile", &r.comMobile},
        {"cs1", &r.extra[0]},
        {"cs2", &r.extra[1]},
        {"cs3", &r.extra[2]},
        {"cs4", &r.extra[3]},
        {"cs5", &r.extra[4]},
        {"cs6", &r.extra[5]},
    }};
    for (const auto& [name, member] : fields) {
        if (EqualsNoCase(name, column)) {
            return member;
        }
    }
    return nullptr;
}

} // namespace corvane::engines
