/*
 * Loads the rows of fieldcaption and works with the comma-separated keyword lists they carry.
 * Field rows keep their keyword as one string, so a caller splits it with SplitWords before
 * passing it to ContainsAnyWord, while LoadWordList returns its row already split.
 */
#include "engines/FieldRows.h"

#include "store/Database.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

namespace corvane::engines {

std::vector<TCom> LoadFieldRows(store::Database& main) {
    std::vector<TCom> rows;
    for (const store::Row& row :
         main.Query("select * from fieldcaption where tablename = 'cominfo' order by id")) {
        rows.push_back({static_cast<int>(row.Int("id")), row.Text("fieldname"),
                        row.Text("fieldcaption"), row.Text("keyword")});
    }
    return rows;
}

std::vector<std::string> LoadWordList(store::Database& main, std::string_view table,
                                      std::string_view field) {
    const auto row =
        main.QueryOne("select keyword from fieldcaption where tablename = ? and fieldname = ?",
                      {std::string(table), std::string(field)});
    // A missing row and a row whose keyword holds no words both give an empty list, so callers
    // cannot tell them apart.
    return row ? SplitWords(row->Text("keyword")) : std::vector<std::string>{};
}

std::vector<std::string> SplitWords(std::string_view keywordList) {
    std::vector<std::string> words;
    for (std::string& word : SplitText(keywordList, ",")) {
        // Doubled or trailing commas leave empty pieces, which are dropped: "a,,b," gives "a" and
        // "b".
        if (!word.empty()) {
            words.push_back(std::move(word));
        }
    }
    return words;
}

bool ContainsAnyWord(std::string_view text, const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (GbkFind(text, word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool IsCompanyNameField(std::string_view fieldname) {
    std::string upper(fieldname);
    // Only ASCII letters are folded, so "ComName" and "comname" both pass.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper == "COMNAME";
}

} // namespace corvane::engines
