/*
 * Writes one text line per company record, either a single column's value or a pattern filled from
 * the record. Both kinds of list read through a CompanyCursor and share WriteLines, which takes a
 * function that turns a record into a line or skips it. A pattern is first translated to column
 * names, then its first field is checked as the key, and FillPattern runs once for each record
 * whose key is not blank. The output is built under a temporary path and committed at the end.
 */
#include "tools/ContactLists.h"

#include "templates/GbkCodec.h"
#include "tools/CompanyCursor.h"
#include "tools/PendingFile.h"
#include "tools/ProgressStepper.h"
#include "tools/ToolsError.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>

namespace corvane::tools {
namespace {

// The names are UTF-8 here and are converted to GBK before the search. The angle brackets belong
// to the search text, so "<地址>" is not found inside "<邮件地址>".
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kMergeNames = {{
    {"<邮件地址>", "<email>"},
    {"<公司名称>", "<name>"},
    {"<联系人>", "<lxr>"},
    {"<联系电话>", "<tel>"},
    {"<传真号码>", "<fax>"},
    {"<地址>", "<address>"},
    {"<邮编>", "<postcode>"},
    {"<网址>", "<url>"},
    {"<数据来源>", "<notefrom>"},
    {"<手机号码>", "<mobile>"},
    {"<经营范围>", "<jyfw>"},
    {"<职务>", "<zw>"},
}};

// Each name here must also be a cominfo column, because WriteCustomList uses the key's position in
// the column list as an index without checking that it was found.
constexpr std::array<std::string_view, 12> kKeyColumns = {"email",    "name",    "lxr",      "tel",
                                                          "fax",      "address", "postcode", "url",
                                                          "notefrom", "mobile",  "jyfw",     "zw"};

// Empty text counts as blank too, since the search then finds nothing.
bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Writes the lines `line` gives for each record (nullopt: no line) to the
// file, unless the result is empty.
std::optional<std::int64_t> WriteLines(
    CompanyCursor& cursor, const std::filesystem::path& file, const results::ProgressFn& progress,
    const std::function<std::optional<std::string>(const std::vector<store::SqlValue>&)>& line) {
    // This comes before PendingFile is made, so an empty result does not touch the target path. It
    // differs from a result of 0, which means that records were read but every one was skipped.
    if (cursor.Count() == 0) {
        return std::nullopt;
    }
    PendingFile pending(file);
    // Binary mode keeps "\r\n" as written; text mode on Windows would turn it into "\r\r\n".
    std::ofstream output(pending.TempPath(), std::ios::binary | std::ios::trunc);
    ProgressStepper stepper(progress, cursor.Count());
    std::int64_t lines = 0;
    std::vector<store::SqlValue> values;
    while (cursor.Next(values)) {
        if (const auto text = line(values)) {
            output << *text << "\r\n";
            ++lines;
        }
        // Skipped records are stepped as well, because the total given to the stepper counts
        // records and not lines.
        stepper.Step();
    }
    // Closing flushes the buffer, so the test after it also catches an error that shows up only
    // then, such as a full disk. A failed open is caught here as well, since the stream stays in
    // its failed state. Commit must wait for this test, or an incomplete file could take the
    // target's place.
    output.close();
    if (!output) {
        throw ToolsError("cannot write " + file.string());
    }
    pending.Commit();
    return lines;
}

} // namespace

std::string_view ContactColumn(ContactList list) {
    switch (list) {
    case ContactList::Email:
        return "email";
    case ContactList::Tel:
        return "tel";
    case ContactList::Fax:
        return "fax";
    // Mobile shares the return after the switch, which also gives every path out of the function a
    // value.
    case ContactList::Mobile:
        break;
    }
    return "mobile";
}

std::optional<std::int64_t> WriteFieldList(store::Database& cominfo,
                                           const results::SqlCondition& condition,
                                           std::string_view column,
                                           const std::filesystem::path& file,
                                           const results::ProgressFn& progress) {
    CompanyCursor cursor(cominfo, {column}, condition);
    return WriteLines(cursor, file, progress,
                      [](const std::vector<store::SqlValue>& values) -> std::optional<std::string> {
                          // The cursor was opened with this one column, so its value is at index
                          // 0.
                          std::string value = store::ValueText(values[0]);
                          return Blank(value) ? std::nullopt : std::optional(std::move(value));
                      });
}

std::string TranslateMergeNames(std::string_view patternGbk) {
    std::string text(patternGbk);
    for (const auto& [name, column] : kMergeNames) {
        const std::string from = Utf8ToGbk(name);
        // The search resumes behind the inserted column name, so replaced text is not looked at
        // again for this name. "<公司名称>,<tel>" becomes "<name>,<tel>"; fields already in column
        // form stay as they are.
        for (std::size_t at = GbkFind(text, from); at != std::string::npos;
             at = GbkFind(text, from, at + column.size())) {
            text.replace(at, from.size(), column);
        }
    }
    return text;
}

std::optional<std::string> PatternKeyColumn(std::string_view translatedGbk) {
    const std::size_t open = GbkFind(translatedGbk, "<");
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t close = GbkFind(translatedGbk, ">", open + 1);
    // Without a ">" the rest of the text is taken as the name. The comparison is exact, so
    // "<Email>" is refused, and so is "<x> <email>", because only the first field is looked at.
    const std::string_view key = translatedGbk.substr(
        open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    if (std::ranges::find(kKeyColumns, key) == kKeyColumns.end()) {
        return std::nullopt;
    }
    return std::string(key);
}

// The two vectors run in parallel: values[i] belongs to columnNames[i], so values must be at least
// as long. Inserted values go straight to the output and are not searched, so a "<tel>" inside a
// company name stays as it is.
std::string FillPattern(std::string_view translatedGbk, const std::vector<std::string>& columnNames,
                        const std::vector<std::string>& values) {
    std::string filled;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = GbkFind(translatedGbk, "<", from);
        const std::size_t close =
            open == std::string_view::npos ? open : GbkFind(translatedGbk, ">", open + 1);
        if (close == std::string_view::npos) {
            filled += translatedGbk.substr(from);
            return filled;
        }
        const std::string_view name = translatedGbk.substr(open + 1, close - open - 1);
        const auto column = std::ranges::find(columnNames, name);
        filled += translatedGbk.substr(from, open - from);
        if (column == columnNames.end()) {
            // Not a field: keep the "<" and look for a field after it.
            filled += '<';
            // Moving on by one character lets a stray "<" stand before a real field: in
            // "a<b<name>" the first name read is "b<name", so "a<" is copied and the next round
            // finds "<name>".
            from = open + 1;
            continue;
        }
        filled += values[static_cast<std::size_t>(column - columnNames.begin())];
        from = close + 1;
    }
}

std::optional<std::int64_t> WriteCustomList(store::Database& cominfo,
                                            const results::SqlCondition& condition,
                                            std::string_view patternGbk,
                                            const std::filesystem::path& file,
                                            const results::ProgressFn& progress) {
    const std::string pattern = TranslateMergeNames(patternGbk);
    const auto key = PatternKeyColumn(pattern);
    if (!key) {
        return std::nullopt;
    }
    // The pattern may name any column, so all of them are read. columns and names are filled in
    // the same order, which makes keyIndex valid for the cursor's values and lets FillPattern
    // match names to texts.
    std::vector<std::string_view> columns;
    std::vector<std::string> names;
    for (const results::CominfoColumn& column : results::CominfoColumns()) {
        columns.push_back(column.name);
        names.emplace_back(column.name);
    }
    const std::size_t keyIndex =
        static_cast<std::size_t>(std::ranges::find(names, *key) - names.begin());
    CompanyCursor cursor(cominfo, columns, condition);
    std::vector<std::string> texts;
    return WriteLines(
        cursor, file, progress,
        [&](const std::vector<store::SqlValue>& values) -> std::optional<std::string> {
            if (Blank(store::ValueText(values[keyIndex]))) {
                return std::nullopt;
            }
            // The vector is declared outside the lambda so its storage is reused from record to
            // record; it must be emptied each time or the values would no longer line up with
            // names.
            texts.clear();
            for (const store::SqlValue& value : values) {
                texts.push_back(store::ValueText(value));
            }
            return FillPattern(pattern, names, texts);
        });
}

} // namespace corvane::tools
