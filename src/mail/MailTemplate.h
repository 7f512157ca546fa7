#pragma once

#include "store/Database.h"

#include <string>
#include <string_view>

// The single-company mail template (table mailmb): one subject and one body
// with the merge words COMPANY_NAME and LINKNAME. Texts are GBK.
namespace corvane::mail {

struct TMailTemplate {
    std::string title;
    std::string body;
};

// The first record; both texts empty when the table has none. Throws DbError.
TMailTemplate ReadMailTemplate(store::Database& cominfo);

// Stores the template as the first record (appended when the table is empty).
// Throws DbError; the table is then unchanged.
void WriteMailTemplate(store::Database& cominfo, const TMailTemplate& mailTemplate);

// Every COMPANY_NAME replaced by the company name, then every LINKNAME by the
// contact person; exact, case-sensitive, values inserted as they are.
std::string MergeCompanyFields(std::string_view text, std::string_view companyName,
                               std::string_view linkName);

} // namespace corvane::mail
