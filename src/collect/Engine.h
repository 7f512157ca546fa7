#pragma once

#include <array>
#include <string>
#include <string_view>

namespace corvane::store {
class Row;
}

namespace corvane::collect {

// The in-memory engine record of one engine list item: templates, encoding,
// fetch flags and run progress. Text is GBK.
struct TEngine {
    int id = 0;
    std::string name;
    std::string listTemplate; // TABLETEMPLATE
    std::string listUrls;     // tableurl, "^"-separated URL templates
    int pageCount = 0;
    int industry = 0;
    int region = 0;
    int state = 0; // zt, codes in engines/EngineStatus.h
    int resultCount = 0;
    int wxResult = 0;
    int pagesDone = 0;             // wcpage: list pages finished under the current URL template
    std::string pageCountTemplate; // pagecs, keyword engines only
    std::string cookie;
    // bm: 0 GBK, 1 UTF-8, 2 list pages UTF-8, 3 company pages UTF-8, 4 decided
    // per page (templates/PageEncoding.h)
    int encoding = 0;
    std::string nameTemplate;
    std::string contactTemplate;
    std::string positionTemplate;
    std::string scopeTemplate;
    std::string telTemplate;
    std::string faxTemplate;
    std::string addressTemplate;
    std::string postcodeTemplate;
    std::string emailTemplate;
    std::string homePageTemplate;
    std::string introTemplate;
    std::string mobileTemplate;
    std::array<std::string, 8> extraTemplates;
    int urlTemplateIndex = 0; // PageIndex
    bool referer = false;
    bool noRefererForPages = false;

    bool AutoEncoding() const { return encoding == 4; }
    bool ListPagesUtf8() const { return encoding == 1 || encoding == 2; }
    bool CompanyPagesUtf8() const { return encoding == 1 || encoding == 3; }
    // Company pages go through the socket download with a Referer.
    bool CompanyPagesBySocket() const { return referer && !noRefererForPages; }
};

// Copies an engine row into its record. ComName is deciphered with the
// template key, every field template gets its line codes expanded; pagecs is
// read only for keyword engines.
void FillEngineRecord(const store::Row& row, TEngine& engine, bool keywordEngine,
                      std::string_view templateKey);

} // namespace corvane::collect
