/*
 * Loads one engine row of the database into the in-memory TEngine record. FillEngineRecord assigns
 * every member, so a reused record keeps nothing of the engine it held before. Most company-field
 * templates take the same path through FieldTemplate, while the name template is deciphered first.
 * The column names tie this code to the database schema, and those of the field templates also
 * appear in Company.cpp.
 */
#include "collect/Engine.h"

#include "engines/DES.h"
#include "engines/EngineEscapes.h"
#include "store/Database.h"

#include <string>

namespace corvane::collect {

namespace {

int IntColumn(const store::Row& row, std::string_view column) {
    return static_cast<int>(row.Int(column));
}

std::string FieldTemplate(const store::Row& row, std::string_view column) {
    return ExpandLineCodes(row.Text(column));
}

} // namespace

void FillEngineRecord(const store::Row& row, TEngine& engine, bool keywordEngine,
                      std::string_view templateKey) {
    engine.id = IntColumn(row, "ID");
    engine.name = row.Text("NAME");
    // List template and URL templates are copied as stored, without expanding line codes.
    engine.listTemplate = row.Text("TABLETEMPLATE");
    engine.listUrls = row.Text("tableurl");
    engine.pageCount = IntColumn(row, "PAGECOUNT");
    engine.industry = IntColumn(row, "HY");
    engine.region = IntColumn(row, "DQ");
    engine.state = IntColumn(row, "zt");
    engine.resultCount = IntColumn(row, "resultcount");
    engine.wxResult = IntColumn(row, "wxresult");
    engine.pagesDone = IntColumn(row, "wcpage");
    // Cleared for other engines, so a value stored in the column has no effect on them.
    engine.pageCountTemplate = keywordEngine ? row.Text("pagecs") : std::string();
    engine.cookie = row.Text("cookie");
    engine.encoding = IntColumn(row, "bm");
    // Deciphering must come before the expansion: line codes can only be recognised in the plain
    // text, and replacing bytes of the cipher text would spoil it.
    engine.nameTemplate = ExpandLineCodes(DecryptTemplate(row.Text("ComName"), templateKey));
    engine.contactTemplate = FieldTemplate(row, "ComLxr");
    engine.positionTemplate = FieldTemplate(row, "ComZW");
    engine.scopeTemplate = FieldTemplate(row, "ComJYFW");
    engine.telTemplate = FieldTemplate(row, "ComTel");
    engine.faxTemplate = FieldTemplate(row, "ComFax");
    engine.addressTemplate = FieldTemplate(row, "ComAddress");
    engine.postcodeTemplate = FieldTemplate(row, "ComPostCode");
    engine.emailTemplate = FieldTemplate(row, "ComEmail");
    engine.homePageTemplate = FieldTemplate(row, "ComUrl");
    engine.introTemplate = FieldTemplate(row, "jj");
    engine.mobileTemplate = FieldTemplate(row, "commobile");
    for (std::size_t i = 0; i < engine.extraTemplates.size(); ++i) {
        // Columns count from one and the array from zero: index 0 reads cs1, index 7 reads cs8.
        engine.extraTemplates[i] = FieldTemplate(row, "cs" + std::to_string(i + 1));
    }
    engine.urlTemplateIndex = IntColumn(row, "PageIndex");
    engine.referer = row.Bool("refererbz");
    engine.noRefererForPages = row.Bool("PageNorefererbz");
}

} // namespace corvane::collect
