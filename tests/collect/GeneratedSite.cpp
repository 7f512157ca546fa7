/*
 * Serves a made-up company directory over HTTP and inserts the engines that crawl it. Nothing is
 * stored for the pages: each is worked out from the engine, prefix, page and link numbers in its
 * address. GeneratedFields supplies both the company page and the values a test expects, so the
 * two agree. The markup written by GeneratedSitePage and the templates written by
 * InsertGeneratedEngine must be changed together.
 */
#include "collect/GeneratedSite.h"

#include "engines/DES.h"
#include "engines/TemplateKey.h"
#include "templates/TextClean.h"

#include <cstdio>

namespace corvane::test {

HttpResponse GeneratedSitePage(const HttpRequest& request) {
    const char* target = request.target.c_str();
    int engine = 0;
    int page = 0;
    int link = 0;
    char prefix[16] = {};
    int used = 0;
    // %n is not counted in the result and is reached only once ".htm" has matched. Otherwise used
    // stays 0 and target[0], the leading slash, fails the end check. The width of 15 leaves room
    // in prefix for the terminating NUL.
    if (std::sscanf(target, "/big/e%d/co_%15[a-z]_%d_%d.htm%n", &engine, prefix, &page, &link,
                    &used) == 4 &&
        target[used] == '\0') {
        const GeneratedCompany company = GeneratedFields(engine, prefix, page, link);
        return HttpResponse::Text("<html><body><h1>" + company.name + "</h1><p>tel:" + company.tel +
                                  "</p><p class=\"addr\">" + company.address +
                                  "</p><p class=\"mail\">" + company.email + "</p></body></html>");
    }
    // "/big/e101/list3.htm" gives engine 101, prefix "list", page 3 and used 19, the full length.
    // The page number is not checked against any page count.
    if (std::sscanf(target, "/big/e%d/%15[a-z]%d.htm%n", &engine, prefix, &page, &used) == 3 &&
        target[used] == '\0') {
        std::string body = "<html><body><ul>";
        for (int i = 1; i <= kLinksPerPage; ++i) {
            body += "<li><a class=\"co\" href=\"co_" + std::string(prefix) + "_" +
                    std::to_string(page) + "_" + std::to_string(i) + ".htm\">x</a></li>";
        }
        return HttpResponse::Text(body + "</ul></body></html>");
    }
    return HttpResponse::Text("not found", 404);
}

void ServeGeneratedSite(LocalHttpServer& server) {
    server.SetFallback(GeneratedSitePage);
}

std::string GeneratedName(int engineId, const std::string& prefix, int page, int link) {
    return "big " + std::to_string(engineId) + "-" + prefix + std::to_string(page) + "-" +
           std::to_string(link);
}

GeneratedCompany GeneratedFields(int engineId, const std::string& prefix, int page, int link) {
    const std::string number = std::to_string(page) + "-" + std::to_string(link);
    // "杭州市" and "号", GBK, around the numbers.
    return {GeneratedName(engineId, prefix, page, link), "0571-" + number,
            "\xBA\xBC\xD6\xDD\xCA\xD0" + prefix + number + "\xBA\xC5",
            prefix + number + "@e" + std::to_string(engineId) + ".cn"};
}

void InsertGeneratedEngine(store::Database& main, const std::string& serverBase, int id,
                           const std::string& prefixes, int pageCount) {
    std::string urls;
    for (const std::string& prefix : SplitText(prefixes, "^")) {
        // serverBase must end in a slash, as none is added here. Prefixes "a^b" give two addresses
        // joined by "^".
        urls += (urls.empty() ? "" : "^") + serverBase + "big/e" + std::to_string(id) + "/" +
                prefix + "(PAGENUM).htm";
    }
    // The name template is enciphered because the loader deciphers that column; the other
    // templates go in as plain text.
    main.Exec("INSERT INTO engine(id, name, tableurl, tabletemplate, bz, dq, sort, pagecount, "
              "comname, comtel, comaddress, comemail) VALUES(?, ?, ?, ?, 0, 1, ?, ?, ?, ?, ?, ?)",
              {std::int64_t{id}, "big" + std::to_string(id), urls,
               std::string("<a class=\"co\" href=\"([^\"]+)\">||(ID)"), std::int64_t{id},
               std::int64_t{pageCount}, EncryptTemplate("<h1>(.*?)</h1>", kDefaultTemplateKey),
               std::string("tel:(:SP:)</p>"), std::string("<p class=\"addr\">(:SP:)</p>"),
               std::string("<p class=\"mail\">(:SP:)</p>")});
}

} // namespace corvane::test
