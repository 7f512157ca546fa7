/*
 * Stores named mail templates in table MsgMod and fills in their items from control values. The
 * editor's side adds, lists and deletes rows; the sending side looks a row up by name and passes
 * it to MergeNamedTemplate. Caption and control name are matched by their position in two
 * "|"-separated texts, so both texts must be built in step, with MergeItemMark giving the form of
 * an item.
 */
#include "mail/NamedTemplates.h"

#include "templates/TextClean.h"

namespace corvane::mail {
namespace {

// The values follow the field order of TMsgMod, and a query that feeds this function must select
// all five columns under these names.
TMsgMod MsgModFromRow(const store::Row& row) {
    return {row.Int("modCode"), row.Int("tag"), row.Text("modName"), row.Text("modText"),
            row.Text("modEdtName")};
}

std::vector<TMsgMod> MsgModsFromRows(const std::vector<store::Row>& rows) {
    std::vector<TMsgMod> mods;
    mods.reserve(rows.size());
    for (const store::Row& row : rows) {
        mods.push_back(MsgModFromRow(row));
    }
    return mods;
}

// Line breaks do not take part in finding the items.
std::string LineBreaksAsBlanks(std::string_view text) {
    // Each break character is swapped for one blank, so the length and the "|" marks stay the
    // same.
    std::string flat(text);
    for (char& c : flat) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return flat;
}

} // namespace

std::vector<TMsgMod> ListMsgMods(store::Database& cominfo) {
    return MsgModsFromRows(cominfo.Query(
        "SELECT modCode, tag, modName, modText, modEdtName FROM MsgMod ORDER BY modCode"));
}

AddMsgModResult AddMsgMod(store::Database& cominfo, std::string_view name, std::string_view text,
                          std::string_view controlNames) {
    // The name is checked first, so when both texts are empty the result is EmptyName.
    if (name.empty()) {
        return AddMsgModResult::EmptyName;
    }
    if (text.empty()) {
        return AddMsgModResult::EmptyText;
    }
    // The tag value 1 written here is the one FindAppliedMsgMod asks for; the two must change
    // together.
    const bool added = cominfo.ExecLogged(
        "INSERT INTO MsgMod (tag, modName, modText, modEdtName) VALUES (1, ?, ?, ?)",
        {std::string(name), std::string(text), std::string(controlNames)});
    return added ? AddMsgModResult::Added : AddMsgModResult::Failed;
}

bool DeleteMsgMod(store::Database& cominfo, std::int64_t modCode) {
    return cominfo.ExecLogged("DELETE FROM MsgMod WHERE modCode = ?", {modCode});
}

std::optional<TMsgMod> FindAppliedMsgMod(store::Database& cominfo, std::string_view name) {
    // Names are not checked for duplicates when added, so the ordering puts the oldest code first
    // among equal names.
    const auto row = cominfo.QueryOne(
        "SELECT modCode, tag, modName, modText, modEdtName FROM MsgMod WHERE tag = 1 AND "
        "modName = ? ORDER BY modCode",
        {std::string(name)});
    if (!row) {
        return std::nullopt;
    }
    return MsgModFromRow(*row);
}

std::string MergeNamedTemplate(const TMsgMod& msgMod, const ControlValue& controlValue) {
    // Replacements go into this copy, which keeps its line breaks; the flattened text serves only
    // to find the captions.
    std::string text = msgMod.modText;
    const std::vector<std::string> pieces = SplitText(LineBreaksAsBlanks(msgMod.modText), "|");
    const std::vector<std::string> names = SplitText(msgMod.modEdtName, "|");
    // For "Dear |Name|!" with "|edtName|" the pieces are "Dear ", "Name" and "!", the names "",
    // "edtName" and "". Index 1 pairs them, and "|Name|" is replaced by the control's value.
    // Surplus entries on the longer side are ignored.
    for (std::size_t i = 0; i < pieces.size() && i < names.size(); ++i) {
        // Text between two items pairs with an empty name: nothing to merge.
        if (names[i].empty()) {
            continue;
        }
        const std::optional<std::string> value = controlValue(names[i]);
        if (!value) {
            continue;
        }
        text = ReplaceAll(text, MergeItemMark(pieces[i]), value->empty() ? "--" : *value);
    }
    return text;
}

std::string MergeItemMark(std::string_view captionOrName) {
    return "|" + std::string(captionOrName) + "|";
}

} // namespace corvane::mail
