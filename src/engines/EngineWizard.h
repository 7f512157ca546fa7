#pragma once

#include "engines/EngineFileLine.h"
#include "engines/FieldDerivation.h"
#include "engines/FieldRows.h"
#include "engines/PageFetch.h"
#include "engines/WizardLinks.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvane::store {
class Database;
}

// The engine wizard's derivation: from the address of one company-list page
// to a list URL template, a company-link template and field templates,
// logging each step as the wizard window shows it. Texts are GBK.
namespace corvane::engines {

// The word lists the wizard works with, from table fieldcaption.
struct WizardWords {
    std::vector<TCom> rows;                  // the editor's field rows
    std::vector<std::string> formattingTags; // urlkey/urlkey
    std::vector<std::string> companyWords;   // comkey/comname
    RepairWords repair;                      // comkey/comname, comkey/comlxr, comkey/comzw
};

WizardWords LoadWizardWords(store::Database& main);

struct WizardRequest {
    std::string address;  // list page 1, GBK
    bool referer = false; // "启用Referer支持": every page through the Referer download
    bool debug = false;   // "调试模式": every text of the list page logged
    std::filesystem::path tempFile;           // "temp.htm": the list page as read; empty for none
    std::function<std::string()> askNextPage; // the page-2 address when no link gives it
};

struct WizardResult {
    bool complete = false; // every step ran
    std::string listUrlTemplate;
    std::string companyLinkTemplate;
    std::string firstCompanyLink;
    std::string secondCompanyLink;
    std::string lastLinkOfPage3;
    std::vector<std::string> fieldTemplates; // one per field row, in row order
    int encoding = 0;                        // bm the sample pages call for
    int pageCount = 1;   // the highest list page the paging links of page 1 reach
    std::string failure; // the log line of the step that failed (GBK); empty when complete
};

// Runs every step, logging each line through `log`; a failing step ends the
// run, keeping what was found before it.
WizardResult RunEngineWizard(const WizardRequest& request, const WizardWords& words,
                             const PageFetch& fetch, const LogLine& log);

// The engine the result describes, named `name`, as an engine file holds it.
// Templates of rows an engine file has no field for (cs7, cs8) are left out.
EngineFileRecord WizardEngineRecord(const WizardResult& result, const std::vector<TCom>& rows,
                                    const std::string& name, bool referer);

// "请先输入网址" (GBK): the failure of a request without an address.
const std::string& NoAddressMessage();

} // namespace corvane::engines
