#pragma once

#include "engines/EngineFileLine.h"
#include "engines/FieldRows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::store {
class Database;
}

// The engine editor's rules without its window: what it loads into its
// controls, how it checks them, and how it writes the engine row. Texts are GBK.
namespace corvane::engines {

inline constexpr int kNoEncoding = -1;
inline constexpr int kLastEncoding = 4; // "自动识别"

// The editor's controls as texts and flags, as the window holds them.
struct EditorEngine {
    int kind = 0;                            // bz: 0 category engine, 1 keyword engine
    std::string name;                        // name
    std::string note;                        // note
    int encoding = kNoEncoding;              // bm: list index 0-4; kNoEncoding when none is chosen
    std::string indexUrl;                    // indexurl: the site's category page
    std::string listUrl;                     // tableurl and plurl: list URL templates joined by "^"
    std::string listTemplate;                // tabletemplate: the company-link template
    std::string pageCount;                   // pagecount (category engines), as typed
    std::string pageParameter;               // pagecs (keyword engines)
    std::string startPage;                   // wcpage, as typed
    bool referer = false;                    // refererbz
    bool pageNoReferer = false;              // PageNorefererbz
    std::string cookie;                      // cookie
    std::vector<std::string> fieldTemplates; // one per field row, plain text

    bool operator==(const EditorEngine&) const = default;
};

// A new engine: empty controls, one empty template per field row.
EditorEngine NewEditorEngine(const std::vector<TCom>& rows, int kind);

// The engine row as the editor shows it (the company-name template
// deciphered); nullopt when there is no such engine.
std::optional<EditorEngine> LoadEditorEngine(store::Database& main, std::int64_t id,
                                             const std::vector<TCom>& rows,
                                             std::string_view templateKey);

// Which control a refusal points at.
enum class EditorControl { Name, ListUrl, StartPage, PageCount, ListTemplate };

struct EditorProblem {
    std::string message; // GBK, as the message box shows it
    EditorControl control;
};

// The checks of "确定(&O)", in order; `openedKind` is the kind the editor was
// opened with. nullopt when the engine may be saved.
std::optional<EditorProblem> ValidateEditorEngine(const EditorEngine& engine, int openedKind);

// Where a new engine is filed; the one that does not apply is -1.
struct NewEngineCategory {
    std::int64_t region = -1;
    std::int64_t industry = -1;
};

// Writes a new engine row and returns its id (zdy set, a new batch id).
std::int64_t SaveNewEngine(store::Database& main, const EditorEngine& engine,
                           const std::vector<TCom>& rows, const NewEngineCategory& category,
                           std::string_view templateKey);

// Writes the edited engine's row; false when it is gone. A keyword engine's
// page count is left as it is.
bool SaveEditedEngine(store::Database& main, std::int64_t id, const EditorEngine& engine,
                      const std::vector<TCom>& rows, std::string_view templateKey);

// The copy dialog's query: every engine whose name starts with `keyword`
// (every engine for an empty one), as "id,name" items in id order.
std::vector<std::string> EnginesNamed(store::Database& main, std::string_view keyword);

// Writes the field templates into each engine whose id leads an item
// ("id,name"); items without such an engine are skipped. Returns how many
// engines were written.
std::size_t CopyFieldTemplates(store::Database& main, const std::vector<std::string>& items,
                               const std::vector<TCom>& rows,
                               const std::vector<std::string>& fieldTemplates,
                               std::string_view templateKey);

// Replaces the engine's templates and settings by those of an engine-file
// record; id, category, sort, counters and companies stay. A keyword engine
// keeps its page count. False when there is no such engine.
bool UpdateEngineFromRecord(store::Database& main, std::int64_t id, const EngineFileRecord& record,
                            std::string_view templateKey);

} // namespace corvane::engines
