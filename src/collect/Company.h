#pragma once

#include "collect/Engine.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace corvane::collect {

// The companies of one analysed page: one text per field, several companies'
// values joined by "^" and matched to companies by position.
struct TCompany {
    std::string name;
    std::string contact;
    std::string position;
    std::string scope;
    std::string tel;
    std::string fax;
    std::string address;
    std::string mobile;
    std::string email;
    std::string homePage;
    std::string postcode;
    std::string intro;
    std::array<std::string, 8> extras;
};

// Fetches an extra page named by the name template (raw bytes).
using ExtraPageFetch = std::function<std::string(const std::string& url)>;

// Extracts the companies of the page sHtml fetched from sUrl with the
// engine's templates: extra pages and block split of the name template,
// per-field limits, UTF-8 conversion for engines that ask for it. A failure
// (a link template that does not compile, a download that throws) ends the
// extraction at that point; the fields filled so far are kept.
TCompany GetCompany(const std::string& sUrl, const std::string& sHtml, const TEngine& engine,
                    const ExtraPageFetch& fetchExtraPage);

// The field templates (name, fields, extras) whose regular expressions do not
// compile, each as "<column>: <error>".
std::vector<std::string> TemplateProblems(const TEngine& engine);

} // namespace corvane::collect
