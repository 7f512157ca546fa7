#pragma once

#include <string>
#include <string_view>
#include <vector>

// The companies of the practice site: a fixed, generated directory of a few
// dozen companies in four categories, every field filled. Texts are GBK.
namespace corvane::practice {

struct PracticeCategory {
    std::string slug; // in addresses: "/list/<slug>_<page>.htm"
    std::string name;
};

struct PracticeCompany {
    int id = 0;       // 1-based; the page is "/company/<id>.htm"
    int category = 0; // index into PracticeCategories()
    std::string name;
    std::string lxr; // contact person
    std::string zw;  // position
    std::string tel;
    std::string fax;
    std::string mobile;
    std::string address;
    std::string postcode;
    std::string email;
    std::string url;
    std::string jyfw;    // business scope
    std::string jj;      // introduction
    std::string capital; // extra field 1: registered capital
    std::string staff;   // extra field 2: number of employees
};

inline constexpr int kPracticeListPages = 2; // list pages per category
inline constexpr int kPracticeCompaniesPerPage = 5;

const std::vector<PracticeCategory>& PracticeCategories();
const std::vector<PracticeCompany>& PracticeCompanies();

// The companies on list page `page` (1-based) of a category, in page order.
std::vector<const PracticeCompany*> CompaniesOnListPage(int category, int page);

// Companies whose name or business scope holds the keyword (GBK), by id.
std::vector<const PracticeCompany*> CompaniesMatching(std::string_view keyword);

} // namespace corvane::practice
