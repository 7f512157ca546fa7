#pragma once

#include "store/Database.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Named mail templates (table MsgMod): a text whose merge items stand between
// "|" marks, each bound by position to a control of the main window whose
// name stands, between "|" marks too, in modEdtName. Texts are GBK.
namespace corvane::mail {

struct TMsgMod {
    std::int64_t modCode = 0;
    std::int64_t tag = 0;
    std::string modName;
    std::string modText;
    std::string modEdtName;
};

// Every stored template, in table order. Throws DbError.
std::vector<TMsgMod> ListMsgMods(store::Database& cominfo);

enum class AddMsgModResult { Added, EmptyName, EmptyText, Failed };

// Appends a template with tag 1 after checking name and text (failures logged).
AddMsgModResult AddMsgMod(store::Database& cominfo, std::string_view name, std::string_view text,
                          std::string_view controlNames);

// False when the delete fails (logged).
bool DeleteMsgMod(store::Database& cominfo, std::int64_t modCode);

// The template of that name written by the editor (tag 1). Throws DbError.
std::optional<TMsgMod> FindAppliedMsgMod(store::Database& cominfo, std::string_view name);

// A control's text by name: nullopt when the main window has no such control.
using ControlValue = std::function<std::optional<std::string>(std::string_view name)>;

// The template text with each item whose control exists replaced by the
// control's value, or by "--" when the value is empty; items of unknown
// controls stay as they are, delimiters included.
std::string MergeNamedTemplate(const TMsgMod& msgMod, const ControlValue& controlValue);

// What a named item inserts: "|" caption "|" into the text and "|" control
// name "|" into the control-name text.
std::string MergeItemMark(std::string_view captionOrName);

} // namespace corvane::mail
