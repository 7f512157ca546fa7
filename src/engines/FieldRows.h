#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::store {
class Database;
}

// The field rows of table fieldcaption: which engine column holds each
// field's template and which label words a page puts before the field.
namespace corvane::engines {

// One field row (tablename 'cominfo'). Texts are GBK.
struct TCom {
    int id = 0;
    std::string fieldname; // engine column of the template: ComName, ComLxr, cs1 ...
    std::string caption;   // fieldcaption, as the editor lists it
    std::string keyword;   // comma-separated label words
};

// The rows in id order.
std::vector<TCom> LoadFieldRows(store::Database& main);

// The words of the keyword value of one row of fieldcaption (tablename and
// fieldname as given); empty when there is no such row.
std::vector<std::string> LoadWordList(store::Database& main, std::string_view table,
                                      std::string_view field);

// The non-empty words of a comma-separated list.
std::vector<std::string> SplitWords(std::string_view keywordList);

// True when the text holds one of the words.
bool ContainsAnyWord(std::string_view text, const std::vector<std::string>& words);

// The fieldname of the company-name row, whose template is stored enciphered.
bool IsCompanyNameField(std::string_view fieldname);

} // namespace corvane::engines
