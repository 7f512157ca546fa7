#pragma once

#include "store/Database.h"

#include <cstdint>
#include <optional>
#include <string>

// A mail to one company, filled from the single-company template.
namespace corvane::mail {

// The fields of the company the detail view shows (GBK).
struct TShownCompany {
    std::string name;
    std::string linkName; // contact person
    std::string email;
};

// A stored company (table cominfo) as the detail view shows it; nullopt when
// there is none. Throws DbError.
std::optional<TShownCompany> ReadCompanyForMail(store::Database& cominfo, std::int64_t id);

// What the send window opens with.
struct TMailDraft {
    std::string recipients;
    std::string subject;
    std::string body;
    std::string nickname; // the recipient's name, shown only
};

// The template with the company's name and contact merged in, addressed to the
// company's trimmed e-mail address; nullopt when it has none (the caller says
// NoCompanyEmailText). Throws DbError when the template cannot be read.
std::optional<TMailDraft> MailToShownCompany(store::Database& cominfo,
                                             const TShownCompany& company);

} // namespace corvane::mail
