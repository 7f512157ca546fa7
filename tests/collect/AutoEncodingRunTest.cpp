// A run with the engine encoding "自动识别": every list and company page is
// read in the encoding it really has, on both download paths.
#include "collect/RunFixture.h"
#include "engines/DES.h"
#include "engines/TemplateKey.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane::test {
namespace {

constexpr std::int64_t kAutoEncoding = 4;

HttpResponse Page(std::string body, std::string contentType = "text/html") {
    HttpResponse response = HttpResponse::Text(std::move(body));
    response.headers = {{"Content-Type", std::move(contentType)}};
    return response;
}

std::string Utf8(std::string_view utf8Text) {
    return std::string(utf8Text);
}

class AutoEncodingRunTest : public RunFixture {
protected:
    // A list page of two company links, marked by a Chinese title the list
    // template only finds once the page is read in its own encoding.
    static std::string ListPage(const std::string& titleBytes, const std::string& meta,
                                const std::string& first, const std::string& second) {
        return "<html><head>" + meta + "</head><body><a title=\"" + titleBytes + "\" href=\"" +
               first + "\">1</a><a title=\"" + titleBytes + "\" href=\"" + second +
               "\">2</a></body></html>";
    }

    static std::string CompanyPage(const std::string& meta, const std::string& nameBytes) {
        return "<html><head>" + meta + "</head><body><h1>" + nameBytes + "</h1></body></html>";
    }

    void Serve(const std::string& site) {
        const std::string gb2312 = "<meta charset=\"gb2312\">";
        // UTF-8 bytes under a gb2312 tag, as sites send them.
        server.Route(site + "list1.htm",
                     Page(ListPage(Utf8("公司"), gb2312, "utf8.htm", "gbk.htm")));
        // GBK that the header calls UTF-8.
        server.Route(site + "list2.htm",
                     Page(ListPage(Utf8ToGbk("公司"), "", "big5.htm", "gb18030.htm"),
                          "text/html; charset=utf-8"));
        server.Route(site + "utf8.htm", Page(CompanyPage(gb2312, Utf8("中华五金有限公司"))));
        server.Route(site + "gbk.htm", Page(CompanyPage(gb2312, Utf8ToGbk("东方机械厂"))));
        // "台灣電子" in Big5, named only by the header.
        server.Route(site + "big5.htm", Page(CompanyPage("", "\xA5\x78\xC6\x57\xB9\x71\xA4\x6C"),
                                             "text/html; charset=Big5"));
        // GB18030 by the meta tag: its four-byte "€" has no GBK form.
        server.Route(site + "gb18030.htm",
                     Page(CompanyPage("<meta charset=gb18030>",
                                      Utf8ToGbk("南方") + std::string("\x81\x30\x84\x38", 4))));
    }

    void Insert(int id, const std::string& site, bool referer) {
        const std::string name = EncryptTemplate("<h1>(.*?)</h1>", kDefaultTemplateKey);
        const std::string list = Utf8ToGbk("<a title=\"公司\" href=\"([^\"]+)\">||(ID)");
        Main().Exec("INSERT INTO engine(id, name, tableurl, tabletemplate, bz, pagecount, comname, "
                    "refererbz, bm) VALUES(?, 'auto', ?, ?, 0, 2, ?, ?, ?)",
                    {std::int64_t{id}, ServerBase() + site.substr(1) + "list(PAGENUM).htm", list,
                     name, std::int64_t{referer ? 1 : 0}, kAutoEncoding});
    }
};

TEST_F(AutoEncodingRunTest, EveryPageIsReadInTheEncodingItHas) {
    Serve("/auto/");
    Serve("/auto-socket/");
    Insert(401, "/auto/", false);
    Insert(402, "/auto-socket/", true);
    const Outcome outcome = Run({401, 402}, QuickSettings());
    ASSERT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.endedByItself);
    for (const std::int64_t engine : {401, 402}) {
        std::vector<std::string> names;
        for (const auto& row :
             Cominfo().Query("SELECT name FROM cominfo WHERE engineid = ?", {engine})) {
            names.push_back(GbkToUtf8(row.Text("name")));
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names,
                  (std::vector<std::string>{"东方机械厂", "中华五金有限公司", "南方?", "台灣電子"}))
            << engine;
    }
}

} // namespace
} // namespace corvane::test
