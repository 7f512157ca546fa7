#include "mail/MailDraft.h"

#include "mail/MailTemplate.h"
#include "templates/TextClean.h"

namespace corvane::mail {

std::optional<TMailDraft> MailToShownCompany(store::Database& cominfo,
                                             const TShownCompany& company) {
    std::string address = TrimControl(company.email);
    if (address.empty()) {
        return std::nullopt;
    }
    const TMailTemplate mailTemplate = ReadMailTemplate(cominfo);
    return TMailDraft{
        std::move(address),
        MergeCompanyFields(mailTemplate.title, company.name, company.linkName),
        MergeCompanyFields(mailTemplate.body, company.name, company.linkName),
        company.linkName,
    };
}

} // namespace corvane::mail
