/*
 * Moves an engine between its row in the engine table and the editor's controls, checks what was
 * typed, and writes the row back. An EditorEngine's fieldTemplates run parallel to the field rows,
 * so loading and saving need the same rows in the same order. Saving sends the plain controls
 * through WriteControls and the templates through WriteFieldTemplates, which copying shares. The
 * company-name template is enciphered in the database and plain in the editor. Each function that
 * writes opens one transaction and commits it at the end; validation is a separate call that
 * saving does not make.
 */
#include "engines/EngineEditing.h"

#include "base/AsciiText.h"

#include "base/DebugLog.h"
#include "engines/DES.h"
#include "engines/EngineFields.h"
#include "store/Database.h"
#include "templates/GbkCodec.h"
#include "templates/TextClean.h"

#include <array>
#include <chrono>
#include <ctime>

namespace corvane::engines {
namespace {

// The engine columns a field row may name. The name goes into SQL text, so
// it must be one of these: fieldcaption is data, not code.
constexpr std::array<std::string_view, 20> kTemplateColumns = {
    "comname",     "comlxr",   "comzw",  "comjyfw",   "comtel", "comfax", "comaddress",
    "compostcode", "comemail", "comurl", "commobile", "jj",     "cs1",    "cs2",
    "cs3",         "cs4",      "cs5",    "cs6",       "cs7",    "cs8"};

// Compares in lower case, so "ComTel" gives "comtel", and returns the lower-case copy for use in
// SQL or for reading the row. An unknown name is logged and yields nullopt; the writer then skips
// that field and the loader shows it empty.
std::optional<std::string> TemplateColumn(std::string_view fieldname) {
    const std::string column = AsciiLower(fieldname);
    for (std::string_view known : kTemplateColumns) {
        if (known == column) {
            return column;
        }
    }
    DebugLog("field row names no template column: " + std::string(fieldname));
    return std::nullopt;
}

std::string Gbk(std::string_view utf8) {
    return Utf8ToGbk(utf8);
}

// A spin box's number; empty or other text counts as 0.
long long SpinValue(std::string_view text) {
    const int value = ToIntOrMinusOne(TrimControl(text));
    return value < 0 ? 0 : value;
}

std::string NowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The text takes 19 characters, so the buffer has room for it and its terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Step 4 of a save, shared by the copy dialog: each field row's template
// into its column, the company name enciphered.
void WriteFieldTemplates(store::Database& main, std::int64_t id, const std::vector<TCom>& rows,
                         const std::vector<std::string>& templates, std::string_view key) {
    // Rows and templates are paired by index, and the shorter list ends the loop. If two rows name
    // the same column, the later one wins.
    for (std::size_t k = 0; k < rows.size() && k < templates.size(); ++k) {
        const auto column = TemplateColumn(rows[k].fieldname);
        if (!column) {
            continue;
        }
        const std::string value =
            IsCompanyNameField(*column) ? EncryptTemplate(templates[k], key) : templates[k];
        main.Exec("update engine set " + *column + " = ? where id = ?", {value, id});
    }
}

// Writes the controls other than the field templates. The trimmed list URL goes into both plurl
// and tableurl, and updateDate takes the current local time. An encoding of kNoEncoding is stored
// as -1, which loading turns back into kNoEncoding.
void WriteControls(store::Database& main, std::int64_t id, const EditorEngine& e, bool newEngine) {
    const std::string listUrl = TrimControl(e.listUrl);
    main.Exec("update engine set plurl = ?, tableurl = ?, indexurl = ?, name = ?, note = ?, "
              "tabletemplate = ?, cookie = ?, wcpage = ?, bm = ?, refererbz = ?, "
              "PageNorefererbz = ?, zt = 0, bz = ?, updateDate = ? where id = ?",
              {listUrl, listUrl, TrimControl(e.indexUrl), TrimControl(e.name), e.note,
               e.listTemplate, e.cookie, SpinValue(e.startPage), std::int64_t{e.encoding},
               std::int64_t{e.referer ? 1 : 0}, std::int64_t{e.pageNoReferer ? 1 : 0},
               std::int64_t{e.kind}, NowText(), id});
    // The two page settings belong to different kinds. A category engine stores its count and
    // clears pagecs. A new keyword engine gets a count of 1, because the insert sets none, while
    // an edited one keeps the count its row already holds.
    if (e.kind == 0) {
        main.Exec("update engine set pagecount = ?, pagecs = '' where id = ?",
                  {SpinValue(e.pageCount), id});
    } else if (newEngine) {
        main.Exec("update engine set pagecount = 1, pagecs = ? where id = ?",
                  {e.pageParameter, id});
    } else {
        main.Exec("update engine set pagecs = ? where id = ?", {e.pageParameter, id});
    }
}

bool EngineExists(store::Database& main, std::int64_t id) {
    return main.QueryOne("select id from engine where id = ?", {id}).has_value();
}

} // namespace

EditorEngine NewEditorEngine(const std::vector<TCom>& rows, int kind) {
    EditorEngine engine;
    engine.kind = kind;
    // One empty template per row keeps the list aligned with the rows, as the save loop pairs them
    // by index.
    engine.fieldTemplates.resize(rows.size());
    return engine;
}

std::optional<EditorEngine> LoadEditorEngine(store::Database& main, std::int64_t id,
                                             const std::vector<TCom>& rows,
                                             std::string_view templateKey) {
    const auto row = main.QueryOne("select * from engine where id = ?", {id});
    if (!row) {
        return std::nullopt;
    }
    EditorEngine e;
    // Any bz other than 1 opens as a category engine, so kind is 0 or 1 after loading.
    e.kind = row->Int("bz") == 1 ? 1 : 0;
    e.name = row->Text("name");
    e.note = row->Text("note");
    const std::int64_t encoding = row->Int("bm");
    // A stored number outside 0 to 4, such as 7, is shown as no choice instead of a list index
    // that does not exist.
    e.encoding =
        encoding >= 0 && encoding <= kLastEncoding ? static_cast<int>(encoding) : kNoEncoding;
    e.indexUrl = row->Text("indexurl");
    e.listUrl = row->Text("tableurl");
    e.listTemplate = row->Text("tabletemplate");
    e.pageCount = row->Text("pagecount");
    e.pageParameter = row->Text("pagecs");
    e.startPage = row->Text("wcpage");
    e.referer = row->Bool("refererbz");
    e.pageNoReferer = row->Bool("PageNorefererbz");
    e.cookie = row->Text("cookie");
    for (const TCom& field : rows) {
        const auto column = TemplateColumn(field.fieldname);
        const std::string stored = column ? row->Text(*column) : std::string();
        // An entry is pushed for every row, even an empty one for an unknown column. Skipping a
        // row would shift the later templates onto the wrong columns at the next save.
        e.fieldTemplates.push_back(
            column && IsCompanyNameField(*column) ? DecryptTemplate(stored, templateKey) : stored);
    }
    return e;
}

std::string TypedTemplate(std::string_view typed, std::string_view previous) {
    // Breaks are first reduced to LF, so that an existing CR LF is not widened to CR CR LF below.
    // The result uses CR LF throughout if the previous text held at least one CR LF, and LF
    // otherwise; a typed text with mixed breaks thus comes out uniform.
    const std::string lines = ReplaceAll(typed, "\r\n", "\n");
    return previous.find("\r\n") == std::string_view::npos ? lines
                                                           : ReplaceAll(lines, "\n", "\r\n");
}

// Stops at the first failing check, so the order decides which message and control the user is
// sent to. Name and list URL are judged after trimming because WriteControls stores them trimmed.
std::optional<EditorProblem> ValidateEditorEngine(const EditorEngine& engine, int openedKind) {
    if (TrimControl(engine.name).empty()) {
        return EditorProblem{Gbk("引擎名称不能为空"), EditorControl::Name};
    }
    if (TrimControl(engine.listUrl).empty()) {
        return EditorProblem{Gbk("企业列表模板不能为空"), EditorControl::ListUrl};
    }
    // Compares numbers: start 1 with maximum 1 is refused, start 1 with maximum 2 passes. This
    // check follows the kind at opening and the next one the kind now chosen, so an engine
    // switched from keyword to category skips this check but must still have a page count.
    if (openedKind == 0 && SpinValue(engine.startPage) >= SpinValue(engine.pageCount)) {
        return EditorProblem{Gbk("起始页面必须小于最大页面"), EditorControl::StartPage};
    }
    if (engine.kind == 0 && TrimControl(engine.pageCount).empty()) {
        return EditorProblem{Gbk("页面数量不能为空"), EditorControl::PageCount};
    }
    return std::nullopt;
}

std::int64_t SaveNewEngine(store::Database& main, const EditorEngine& engine,
                           const std::vector<TCom>& rows, const NewEngineCategory& category,
                           std::string_view templateKey) {
    store::Transaction transaction(main);
    const std::int64_t batch = main.NextId("engine", "plid");
    const std::int64_t id = main.NextId("engine");
    // The insert sets just the two ids and zdy. The rest is filled in by updates on the new id,
    // which lets a new engine share its writing code with an edited one.
    main.Exec("insert into engine (id, plid, zdy) values (?, ?, 1)", {id, batch});
    // A category id of 0 is written too; a negative one leaves the column as the insert made it.
    if (category.region >= 0) {
        main.Exec("update engine set dq = ? where id = ?", {category.region, id});
    }
    if (category.industry >= 0) {
        main.Exec("update engine set hy = ? where id = ?", {category.industry, id});
    }
    WriteControls(main, id, engine, true);
    WriteFieldTemplates(main, id, rows, engine.fieldTemplates, templateKey);
    transaction.Commit();
    return id;
}

bool SaveEditedEngine(store::Database& main, std::int64_t id, const EditorEngine& engine,
                      const std::vector<TCom>& rows, std::string_view templateKey) {
    store::Transaction transaction(main);
    // The row may have gone since the editor was opened. The updates would then match nothing and
    // the save would still look successful.
    if (!EngineExists(main, id)) {
        return false;
    }
    WriteControls(main, id, engine, false);
    WriteFieldTemplates(main, id, rows, engine.fieldTemplates, templateKey);
    transaction.Commit();
    return true;
}

std::vector<std::string> EnginesNamed(store::Database& main, std::string_view keyword) {
    // The empty keyword has a query without a filter, which also lists engines whose name is null;
    // LIKE would leave those out.
    std::vector<store::Row> found =
        keyword.empty() ? main.Query("select id, name from engine order by id")
                        : main.Query("select id, name from engine where name like ? order by id",
                                     {std::string(keyword) + "%"});
    std::vector<std::string> items;
    for (const store::Row& row : found) {
        items.push_back(row.Text("id") + "," + row.Text("name"));
    }
    return items;
}

std::size_t CopyFieldTemplates(store::Database& main, const std::vector<std::string>& items,
                               const std::vector<TCom>& rows,
                               const std::vector<std::string>& fieldTemplates,
                               std::string_view templateKey) {
    store::Transaction transaction(main);
    std::size_t written = 0;
    for (const std::string& item : items) {
        // The number before the first comma is the id, so "12,abc" gives 12 and commas in the name
        // do no harm. An item without a comma is read whole.
        const int id = ToIntOrMinusOne(item.substr(0, item.find(',')));
        if (id < 0 || !EngineExists(main, id)) {
            continue;
        }
        WriteFieldTemplates(main, id, rows, fieldTemplates, templateKey);
        // Counts items written, so an engine listed twice counts twice.
        ++written;
    }
    transaction.Commit();
    return written;
}

bool UpdateEngineFromRecord(store::Database& main, std::int64_t id, const EngineFileRecord& record,
                            std::string_view templateKey) {
    store::Transaction transaction(main);
    if (!EngineExists(main, id)) {
        return false;
    }
    // texts[i] belongs to kEngineFileColumns[i]; the loop relies on both lists following file
    // order.
    const auto texts = EngineFileFieldTexts(record);
    for (std::size_t i = 0; i < kEngineFileColumns.size(); ++i) {
        const std::string column = AsciiLower(kEngineFileColumns[i]);
        // A record with 20 pages sets 20 where bz is not 1 and changes nothing where it is. The
        // file columns do not include bz, so the engine keeps its kind.
        if (column == "pagecount") {
            main.Exec("update engine set pagecount = case when bz = 1 then pagecount else ? end "
                      "where id = ?",
                      {std::int64_t{record.pageCount}, id});
        } else if (column == "comname") {
            // Enciphered here because LoadEditorEngine deciphers this column when it reads it.
            main.Exec("update engine set comname = ? where id = ?",
                      {EncryptTemplate(record.comName, templateKey), id});
        } else {
            main.Exec("update engine set " + std::string(kEngineFileColumns[i]) +
                          " = ? where id = ?",
                      {texts[i], id});
        }
    }
    // Runs after the loop so that plurl copies the list URL just written and not the earlier one.
    main.Exec("update engine set plurl = tableurl, updateDate = ? where id = ?", {NowText(), id});
    transaction.Commit();
    return true;
}

} // namespace corvane::engines
