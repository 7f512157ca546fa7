#pragma once

#include "engines/FieldRows.h"
#include "engines/WizardLinks.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Field templates of the engine wizard, derived by comparing two company
// pages of one site: a label both pages show, followed by a value that
// differs between them, gives the field of the label's row. Pages are GBK.
namespace corvane::engines {

// The word lists that repair rows 0, 1 and 2 (company name, contact person,
// position) when no label gave them.
using RepairWords = std::array<std::vector<std::string>, 3>;

// One template per field row, in row order; empty where none was found.
// Logs "模板k匹配成功!", "模板匹配完成!", and for each repair
// "正在修补匹配模板k!" and its outcome (GBK lines).
std::vector<std::string> DeriveFieldTemplates(std::string_view pageA, std::string_view pageB,
                                              const std::vector<TCom>& rows,
                                              const RepairWords& repairWords, const LogLine& log);

} // namespace corvane::engines
