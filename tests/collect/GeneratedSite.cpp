#include "collect/GeneratedSite.h"

#include "engines/DES.h"
#include "engines/TemplateKey.h"
#include "templates/TextClean.h"

#include <cstdio>
#include <regex>

namespace corvane::test {
namespace {

HttpResponse Page(const HttpRequest& request) {
    static const std::regex kList(R"(/big/e(\d+)/([a-z]+)(\d+)\.htm)");
    static const std::regex kCompany(R"(/big/e(\d+)/co_([a-z]+)_(\d+)_(\d+)\.htm)");
    std::smatch m;
    if (std::regex_match(request.target, m, kCompany)) {
        return HttpResponse::Text(
            "<html><body><h1>" +
            GeneratedName(std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4])) +
            "</h1><p>tel:0571-" + m[3].str() + m[4].str() + "</p></body></html>");
    }
    if (std::regex_match(request.target, m, kList)) {
        std::string body = "<html><body><ul>";
        for (int i = 1; i <= kLinksPerPage; ++i) {
            body += "<li><a class=\"co\" href=\"co_" + m[2].str() + "_" + m[3].str() + "_" +
                    std::to_string(i) + ".htm\">x</a></li>";
        }
        return HttpResponse::Text(body + "</ul></body></html>");
    }
    return HttpResponse::Text("not found", 404);
}

} // namespace

void ServeGeneratedSite(LocalHttpServer& server) {
    server.SetFallback(Page);
}

std::string GeneratedName(int engineId, const std::string& prefix, int page, int link) {
    return "big " + std::to_string(engineId) + "-" + prefix + std::to_string(page) + "-" +
           std::to_string(link);
}

void InsertGeneratedEngine(store::Database& main, const std::string& serverBase, int id,
                           const std::string& prefixes, int pageCount) {
    std::string urls;
    for (const std::string& prefix : SplitText(prefixes, "^")) {
        urls += (urls.empty() ? "" : "^") + serverBase + "big/e" + std::to_string(id) + "/" +
                prefix + "(PAGENUM).htm";
    }
    main.Exec("INSERT INTO engine(id, name, tableurl, tabletemplate, bz, dq, sort, pagecount, "
              "comname, comtel) VALUES(?, ?, ?, ?, 0, 1, ?, ?, ?, ?)",
              {std::int64_t{id}, "big" + std::to_string(id), urls,
               std::string("<a class=\"co\" href=\"([^\"]+)\">||(ID)"), std::int64_t{id},
               std::int64_t{pageCount}, EncryptTemplate("<h1>(.*?)</h1>", kDefaultTemplateKey),
               std::string("tel:(:SP:)</p>")});
}

} // namespace corvane::test
