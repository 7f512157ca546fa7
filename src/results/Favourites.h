#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane::store {
class Database;
}

// Favourite folders (table fav of cominfo.jdb) and filing companies in them
// (cominfo.favid; 0 = in no folder). Names are GBK.
namespace corvane::results {

// Icon of a folder the user created; only such a folder, without
// sub-folders, can be deleted.
inline constexpr int kUserFolderIcon = 2;
// Icon of a folder that has sub-folders.
inline constexpr int kParentFolderIcon = 0;

struct TFav {
    std::int64_t ID = 0;
    std::string Name;
    std::int64_t ParentID = 0;
};

struct FavNode {
    TFav fav;
    int icon = kUserFolderIcon; // the row's imageindex, or 0 when it has sub-folders
    int depth = 0;              // 0 at the top level
};

// The tree top to bottom, fully expanded. Rows are taken in id order and a
// row whose parent comes later (or is missing) stands at the top level.
std::vector<FavNode> LoadFavouriteTree(store::Database& cominfo);

// The folder with this id, if there is one.
std::optional<TFav> FindFolder(store::Database& cominfo, std::int64_t id);

// Creates a folder under the parent (0 = top level) with the name as typed
// and returns its id (the largest stored id plus 1). Throws ResultsError with
// "名称不能为空" for a blank name and "找不到该上级分类" for a parent that is
// not there.
std::int64_t NewFolder(store::Database& cominfo, std::int64_t parentId, const std::string& name);

// Renames a folder (name as typed). Throws ResultsError for a blank name or a
// folder that is not there.
void RenameFolder(store::Database& cominfo, std::int64_t id, const std::string& name);

// True when the folder may be deleted: a user folder without sub-folders.
bool CanDeleteFolder(store::Database& cominfo, std::int64_t id);

// Deletes the folder together with the companies filed in it, in one
// transaction, and returns how many companies went. Throws ResultsError with
// "该分类为系统分类，不能删除" for a folder that may not be deleted.
std::int64_t DeleteFolder(store::Database& cominfo, std::int64_t id);

// Number of companies filed in the folder.
std::int64_t CompaniesInFolder(store::Database& cominfo, std::int64_t id);

// Files the companies into the folder (moving them out of any other) and
// returns how many records changed. Throws ResultsError when the folder is
// not there.
std::int64_t FileCompanies(store::Database& cominfo, std::int64_t folderId,
                           std::span<const std::int64_t> companyIds);

// Takes the companies out of any folder; returns how many records changed.
std::int64_t UnfileCompanies(store::Database& cominfo, std::span<const std::int64_t> companyIds);

} // namespace corvane::results
