#include "collect/ResultRow.h"

#include "templates/TextClean.h"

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
    row.source = sourceUrl.substr(0, sourceUrl.find('^'));
    row.engineId = engineId;
    for (std::size_t i = 0; i < row.extras.size(); ++i) {
        row.extras[i] = pick(company.extras[i]);
    }
    return row;
}

} // namespace corvane::collect
