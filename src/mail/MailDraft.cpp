/*
 * Prepares a mail to one company: its record supplies the recipient and the values merged into the
 * stored template's title and body.
 */
#include "mail/MailDraft.h"

#include "mail/MailTemplate.h"
#include "templates/TextClean.h"

namespace corvane::mail {

std::optional<TShownCompany> ReadCompanyForMail(store::Database& cominfo, std::int64_t id) {
    const auto row = cominfo.QueryOne("SELECT name, lxr, email FROM cominfo WHERE id = ?", {id});
    if (!row) {
        return std::nullopt;
    }
    // Filled by position, so the order must match the fields of TShownCompany. An empty email is
    // passed on and turned down in MailToShownCompany.
    return TShownCompany{row->Text("name"), row->Text("lxr"), row->Text("email")};
}

std::optional<TMailDraft> MailToShownCompany(store::Database& cominfo,
                                             const TShownCompany& company) {
    std::string address = TrimControl(company.email);
    // Tested before the template is read; the form of the address is not checked here.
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
