/*
 * Generates a fixed company directory from small tables and looks companies up by list page or
 * keyword. MakeCompany derives each field from the index by arithmetic, so an index gives the same
 * company in every run. The tables are written in UTF-8 and their texts are converted to GBK as
 * the records are built. Both public lists are built on first use and never changed afterwards, so
 * the pointers that the lookups return stay valid while the program runs; callers do not own them.
 */
#include "practice/PracticeCompanies.h"

#include "templates/GbkCodec.h"

#include <array>

namespace corvane::practice {
namespace {

struct CategorySeed {
    const char* slug;
    const char* name;
    const char* suffix;                  // of the company name
    std::array<const char*, 4> products; // business scope words
};

constexpr std::array<CategorySeed, 4> kCategories = {{
    {"jixie", "机械设备", "机械有限公司", {"数控机床", "液压泵", "输送设备", "包装机械"}},
    {"dianzi", "电子电器", "电子科技有限公司", {"电源模块", "传感器", "线路板", "液晶显示屏"}},
    {"huagong", "化工原料", "化工有限公司", {"工业涂料", "胶粘剂", "塑料颗粒", "清洗剂"}},
    {"fangzhi", "纺织服装", "服饰有限公司", {"棉布", "针织衫", "工作服", "床上用品"}},
}};

struct CitySeed {
    const char* name;
    const char* areaCode;
    const char* postcode;
    const char* road;
};

constexpr std::array<CitySeed, 10> kCities = {{
    {"杭州", "0571", "310012", "文三路"},
    {"宁波", "0574", "315040", "中山东路"},
    {"苏州", "0512", "215021", "干将西路"},
    {"无锡", "0510", "214031", "人民中路"},
    {"广州", "020", "510620", "天河北路"},
    {"深圳", "0755", "518048", "深南大道"},
    {"青岛", "0532", "266071", "香港中路"},
    {"厦门", "0592", "361012", "湖滨南路"},
    {"成都", "028", "610041", "人民南路"},
    {"武汉", "027", "430071", "中南路"},
}};

// The length sets the number of companies and must match 4 categories x 2 pages x 5 per page = 40.
// A 41st name would have index 40 and category 40 / 10 = 4, past the end of kCategories.
constexpr std::array<const char*, 40> kTradeNames = {
    "恒通", "华兴", "宏达", "金鼎", "瑞丰", "永盛", "德隆", "鑫源", "天和", "东升",
    "海川", "新宇", "博远", "中联", "长江", "明辉", "嘉禾", "正泰", "凯旋", "宝丰",
    "腾飞", "锦程", "安达", "广源", "富华", "俊杰", "立信", "荣昌", "盛达", "同创",
    "万利", "协和", "兴旺", "亿达", "远航", "振华", "智诚", "卓越", "祥云", "汇众"};

constexpr std::array<const char*, 10> kSurnames = {"张", "王", "李", "赵", "陈",
                                                   "刘", "杨", "黄", "周", "吴"};
constexpr std::array<const char*, 8> kGivenNames = {"伟", "芳", "强", "敏", "磊", "静", "军", "丽"};
constexpr std::array<const char*, 5> kPositions = {"总经理", "销售经理", "采购主管", "业务员",
                                                   "市场部经理"};

std::string Gbk(const std::string& utf8) {
    return Utf8ToGbk(utf8);
}

// Padded(7, 2) gives "07". The number must be non-negative and have no more digits than width, or
// the unsigned subtraction wraps round to a huge count.
std::string Padded(int number, int width) {
    std::string text = std::to_string(number);
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

PracticeCompany MakeCompany(int index) {
    // Ten companies in a row share a category: index 23 gives 23 / 10 = 2, the third seed.
    const int category = index / (kPracticeListPages * kPracticeCompaniesPerPage);
    const CategorySeed& seed = kCategories[static_cast<std::size_t>(category)];
    // 3 and 10 have no common factor, so the ten companies of a category fall in ten different
    // cities: index 0, 1, 2, 3, 4 picks city 0, 3, 6, 9, 2.
    const CitySeed& city = kCities[static_cast<std::size_t>(index * 3 % 10)];
    const std::string first = seed.products[static_cast<std::size_t>(index % 4)];
    const std::string second = seed.products[static_cast<std::size_t>((index + 1) % 4)];
    const std::string number = Padded(index + 1, 2);

    PracticeCompany company;
    company.id = index + 1;
    company.category = category;
    company.name =
        Gbk(std::string(city.name) + kTradeNames[static_cast<std::size_t>(index)] + seed.suffix);
    // The pair of remainders by 10 and by 8 repeats only after 40 steps, so no two of the 40
    // companies share a contact name.
    company.lxr = Gbk(std::string(kSurnames[static_cast<std::size_t>(index % 10)]) +
                      kGivenNames[static_cast<std::size_t>(index % 8)]);
    company.zw = Gbk(kPositions[static_cast<std::size_t>(index % 5)]);
    // Index 2 is in city 6 and gets "0532-86100274", from 6100000 + 2 * 137. The last index adds
    // only 5343, so telephone numbers stay below the fax range that starts at 6200000.
    company.tel = std::string(city.areaCode) + "-8" + Padded(6100000 + index * 137, 7);
    company.fax = std::string(city.areaCode) + "-8" + Padded(6200000 + index * 137, 7);
    company.mobile = "139" + Padded(57000000 + index * 1031, 8);
    company.address =
        Gbk(std::string(city.name) + "市" + city.road + std::to_string(10 + index * 7) + "号");
    company.postcode = city.postcode;
    company.email = "sales" + number + "@practice.example.com";
    company.url = "http://www.practice" + number + ".example.com";
    company.jyfw = Gbk(first + "、" + second);
    company.jj = Gbk(std::string("本公司位于") + city.name + "，专业生产和销售" + first + "，" +
                     "产品远销全国各地。");
    company.capital = Gbk(std::to_string(50 * (index % 9 + 1)) + "万元");
    company.staff = Gbk(std::to_string(20 + index * 11) + "人");
    return company;
}

} // namespace

const std::vector<PracticeCategory>& PracticeCategories() {
    // The language runs this initialiser once even when several connection threads make the first
    // call together.
    static const std::vector<PracticeCategory> categories = [] {
        std::vector<PracticeCategory> list;
        for (const CategorySeed& seed : kCategories) {
            list.push_back({seed.slug, Gbk(seed.name)});
        }
        return list;
    }();
    return categories;
}

const std::vector<PracticeCompany>& PracticeCompanies() {
    static const std::vector<PracticeCompany> companies = [] {
        std::vector<PracticeCompany> list;
        for (int index = 0; index < static_cast<int>(kTradeNames.size()); ++index) {
            list.push_back(MakeCompany(index));
        }
        return list;
    }();
    return companies;
}

std::vector<const PracticeCompany*> CompaniesOnListPage(int category, int page) {
    std::vector<const PracticeCompany*> onPage;
    if (page < 1 || page > kPracticeListPages) {
        return onPage;
    }
    // Index of the first company on the page: category 1, page 2 gives (1 * 2 + 2 - 1) * 5 = 15,
    // so the ids 16 to 20 are listed. An unknown category matches no company and gives an empty
    // list.
    const int first = (category * kPracticeListPages + page - 1) * kPracticeCompaniesPerPage;
    for (const PracticeCompany& company : PracticeCompanies()) {
        if (company.category == category && company.id - 1 >= first &&
            company.id - 1 < first + kPracticeCompaniesPerPage) {
            onPage.push_back(&company);
        }
    }
    return onPage;
}

std::vector<const PracticeCompany*> CompaniesMatching(std::string_view keyword) {
    std::vector<const PracticeCompany*> found;
    // A search without a keyword finds nothing, whatever GbkFind would do with an empty one.
    if (keyword.empty()) {
        return found;
    }
    for (const PracticeCompany& company : PracticeCompanies()) {
        if (GbkFind(company.name, keyword) != std::string::npos ||
            GbkFind(company.jyfw, keyword) != std::string::npos) {
            found.push_back(&company);
        }
    }
    return found;
}

} // namespace corvane::practice
