/*
 * Turns one company of an analysed page into a flat row, and renders such a row as a line of debug
 * text. MakeResultRow takes the element at the same index out of each company field, so the values
 * of a row belong together by position alone. RowDebugText walks a table of labels and member
 * pointers and leaves out empty fields.
 */
#include "collect/ResultRow.h"

#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <utility>

namespace corvane::collect {

ResultRow MakeResultRow(const TCompany& company, std::size_t index, const std::string& sourceUrl,
                        int engineId) {
    const auto pick = [index](const std::string& field) {
        return PickElement(field, index);
    };
    ResultRow row;
    row.name = pick(company.name);
    row.tel = pick(company.tel);
    row.fax = pick(company.fax);
    row.address = pick(company.address);
    row.postcode = pick(company.postcode);
    row.contact = pick(company.contact);
    row.position = pick(company.position);
    row.mobile = pick(company.mobile);
    row.scope = pick(company.scope);
    row.email = pick(company.email);
    row.homePage = pick(company.homePage);
    row.intro = pick(company.intro);
    // Keeps what stands before the first '^': "a^b" gives "a". Without one, find returns npos and
    // substr takes the whole string.
    row.source = sourceUrl.substr(0, sourceUrl.find('^'));
    row.engineId = engineId;
    for (std::size_t i = 0; i < row.extras.size(); ++i) {
        row.extras[i] = pick(company.extras[i]);
    }
    return row;
}

std::string RowDebugText(const ResultRow& row) {
    // Built once, on the first call, with labels in GBK to match the row text. The order here is
    // the order of the fields in the line.
    static const std::pair<std::string, std::string ResultRow::*> kFields[] = {
        {Utf8ToGbk("联系人"), &ResultRow::contact}, {Utf8ToGbk("职务"), &ResultRow::position},
        {Utf8ToGbk("电话"), &ResultRow::tel},       {Utf8ToGbk("传真"), &ResultRow::fax},
        {Utf8ToGbk("手机"), &ResultRow::mobile},    {Utf8ToGbk("地址"), &ResultRow::address},
        {Utf8ToGbk("邮编"), &ResultRow::postcode},  {Utf8ToGbk("邮箱"), &ResultRow::email},
        {Utf8ToGbk("网址"), &ResultRow::homePage},  {Utf8ToGbk("经营范围"), &ResultRow::scope},
        {Utf8ToGbk("简介"), &ResultRow::intro},
    };
    static const std::string kColon = Utf8ToGbk("：");
    std::string text = row.name;
    for (const auto& [label, field] : kFields) {
        if (!(row.*field).empty()) {
            text += " | " + label + kColon + std::string(FirstCharacters(row.*field, 300));
        }
    }
    for (std::size_t i = 0; i < row.extras.size(); ++i) {
        if (!row.extras[i].empty()) {
            // Numbered from 1, so extras[0] shows as cs1, the column it is stored in.
            text += " | cs" + std::to_string(i + 1) + kColon +
                    std::string(FirstCharacters(row.extras[i], 300));
        }
    }
    return text;
}

} // namespace corvane::collect
