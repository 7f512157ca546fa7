/*
 * Reads and writes the one mail template in table mailmb and fills its two merge words. The stored
 * texts keep their merge words; MergeCompanyFields returns a filled copy.
 */
#include "mail/MailTemplate.h"

#include "templates/TextClean.h"

namespace corvane::mail {

TMailTemplate ReadMailTemplate(store::Database& cominfo) {
    const auto row = cominfo.QueryOne("SELECT title, body FROM mailmb");
    if (!row) {
        return {};
    }
    return {row->Text("title"), row->Text("body")};
}

void WriteMailTemplate(store::Database& cominfo, const TMailTemplate& mailTemplate) {
    // Update and insert share one transaction, so a failure before Commit leaves no half-done
    // change.
    store::Transaction transaction(cominfo);
    // Only the first record is ever read, so every record takes the new texts.
    cominfo.Exec("UPDATE mailmb SET title = ?, body = ?", {mailTemplate.title, mailTemplate.body});
    // The UPDATE has no WHERE clause, so no changed row means there was no record to change.
    if (cominfo.ChangedRows() == 0) {
        cominfo.Exec("INSERT INTO mailmb (title, body) VALUES (?, ?)",
                     {mailTemplate.title, mailTemplate.body});
    }
    transaction.Commit();
}

std::string MergeCompanyFields(std::string_view text, std::string_view companyName,
                               std::string_view linkName) {
    return ReplaceAll(ReplaceAll(text, "COMPANY_NAME", companyName), "LINKNAME", linkName);
}

} // namespace corvane::mail
