#include "results/Favourites.h"

#include "results/ResultsError.h"
#include "results/SqlCondition.h"
#include "store/Database.h"

#include <algorithm>
#include <functional>
#include <map>

namespace corvane::results {
namespace {

// Keeps each statement's parameter count well inside every database's limit.
constexpr std::size_t kIdsPerStatement = 500;

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::int64_t SetFolderOfCompanies(store::Database& cominfo, std::int64_t folderId,
                                  std::span<const std::int64_t> ids) {
    std::int64_t changed = 0;
    store::Transaction transaction(cominfo);
    for (std::size_t from = 0; from < ids.size(); from += kIdsPerStatement) {
        const SqlCondition in =
            ColumnIn("id", ids.subspan(from, std::min(kIdsPerStatement, ids.size() - from)));
        store::SqlParams params{folderId};
        params.insert(params.end(), in.params.begin(), in.params.end());
        cominfo.Exec("UPDATE cominfo SET favid = ? WHERE " + in.sql, params);
        changed += cominfo.ChangedRows();
    }
    transaction.Commit();
    return changed;
}

} // namespace

std::vector<FavNode> LoadFavouriteTree(store::Database& cominfo) {
    struct Built {
        FavNode node;
        std::vector<std::size_t> children;
    };
    std::vector<Built> built;
    std::map<std::int64_t, std::size_t> byId;
    std::vector<std::size_t> roots;
    for (const store::Row& row :
         cominfo.Query("SELECT id, name, parentid, imageindex FROM fav ORDER BY id")) {
        const std::size_t index = built.size();
        built.push_back({{{row.Int("id"), row.Text("name"), row.Int("parentid")},
                          static_cast<int>(row.Int("imageindex")),
                          0},
                         {}});
        const auto parent = byId.find(built.back().node.fav.ParentID);
        if (parent != byId.end()) {
            built[parent->second].children.push_back(index);
            built[parent->second].node.icon = kParentFolderIcon;
        } else {
            roots.push_back(index);
        }
        byId.emplace(built.back().node.fav.ID, index);
    }
    std::vector<FavNode> tree;
    const std::function<void(std::size_t, int)> add = [&](std::size_t index, int depth) {
        tree.push_back(built[index].node);
        tree.back().depth = depth;
        for (std::size_t child : built[index].children) {
            add(child, depth + 1);
        }
    };
    for (std::size_t root : roots) {
        add(root, 0);
    }
    return tree;
}

std::optional<TFav> FindFolder(store::Database& cominfo, std::int64_t id) {
    const auto row = cominfo.QueryOne("SELECT id, name, parentid FROM fav WHERE id = ?", {id});
    if (!row) {
        return std::nullopt;
    }
    return TFav{row->Int("id"), row->Text("name"), row->Int("parentid")};
}

std::int64_t NewFolder(store::Database& cominfo, std::int64_t parentId, const std::string& name) {
    if (Blank(name)) {
        throw ResultsError("名称不能为空");
    }
    if (parentId < 0 || (parentId > 0 && !FindFolder(cominfo, parentId))) {
        throw ResultsError("找不到该上级分类");
    }
    store::Transaction transaction(cominfo);
    const std::int64_t id = cominfo.NextId("fav");
    cominfo.Exec("INSERT INTO fav (id, name, parentid, imageindex) VALUES (?, ?, ?, ?)",
                 {id, name, parentId, std::int64_t{kUserFolderIcon}});
    transaction.Commit();
    return id;
}

void RenameFolder(store::Database& cominfo, std::int64_t id, const std::string& name) {
    if (Blank(name)) {
        throw ResultsError("名称不能为空");
    }
    if (!FindFolder(cominfo, id)) {
        throw ResultsError("no folder " + std::to_string(id));
    }
    cominfo.Exec("UPDATE fav SET name = ? WHERE id = ?", {name, id});
}

bool CanDeleteFolder(store::Database& cominfo, std::int64_t id) {
    const auto row = cominfo.QueryOne("SELECT imageindex FROM fav WHERE id = ?", {id});
    return row && row->Int("imageindex") == kUserFolderIcon &&
           !cominfo.QueryOne("SELECT id FROM fav WHERE parentid = ? LIMIT 1", {id});
}

std::int64_t DeleteFolder(store::Database& cominfo, std::int64_t id) {
    if (!FindFolder(cominfo, id)) {
        throw ResultsError("no folder " + std::to_string(id));
    }
    if (!CanDeleteFolder(cominfo, id)) {
        throw ResultsError("该分类为系统分类，不能删除");
    }
    store::Transaction transaction(cominfo);
    cominfo.Exec("DELETE FROM cominfo WHERE favid = ?", {id});
    const std::int64_t deleted = cominfo.ChangedRows();
    cominfo.Exec("DELETE FROM fav WHERE id = ?", {id});
    transaction.Commit();
    return deleted;
}

std::int64_t CompaniesInFolder(store::Database& cominfo, std::int64_t id) {
    return cominfo.QueryOne("SELECT count(*) AS n FROM cominfo WHERE favid = ?", {id})->Int("n");
}

std::int64_t FileCompanies(store::Database& cominfo, std::int64_t folderId,
                           std::span<const std::int64_t> companyIds) {
    if (folderId <= 0 || !FindFolder(cominfo, folderId)) {
        throw ResultsError("no folder " + std::to_string(folderId));
    }
    return SetFolderOfCompanies(cominfo, folderId, companyIds);
}

std::int64_t UnfileCompanies(store::Database& cominfo, std::span<const std::int64_t> companyIds) {
    return SetFolderOfCompanies(cominfo, 0, companyIds);
}

} // namespace corvane::results
