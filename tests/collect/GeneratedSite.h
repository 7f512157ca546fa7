#pragma once

#include "store/Database.h"
#include "support/LocalHttpServer.h"

#include <compare>
#include <cstdint>
#include <string>

// A generated directory site for larger runs: engine E has list pages
// /big/eE/<prefix>P.htm with ten company links each, and every company page
// names its company "big E-P-i" (prefix and page P, link i) and gives its
// telephone, address and e-mail.
namespace corvane::test {

inline constexpr int kLinksPerPage = 10;

void ServeGeneratedSite(LocalHttpServer& server);
// The page of the site at the request's target (404 when there is none).
HttpResponse GeneratedSitePage(const HttpRequest& request);

// Inserts a category engine whose URL templates are the given prefixes
// ("list" or "a^b" style, "^"-separated), each with pageCount pages.
void InsertGeneratedEngine(store::Database& main, const std::string& serverBase, int id,
                           const std::string& prefixes, int pageCount);

// The name of link i on page P of prefix under engine E.
std::string GeneratedName(int engineId, const std::string& prefix, int page, int link);

// The fields of that company page as the engine extracts them (GBK).
struct GeneratedCompany {
    std::string name, tel, address, email;
    auto operator<=>(const GeneratedCompany&) const = default;
};
GeneratedCompany GeneratedFields(int engineId, const std::string& prefix, int page, int link);

} // namespace corvane::test
