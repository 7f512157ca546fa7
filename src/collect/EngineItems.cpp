#include "collect/EngineItems.h"

#include "collect/MainThread.h"
#include "engines/EngineStatus.h"
#include "store/Database.h"

namespace corvane::collect {

std::vector<EngineItem> LoadEngineItems(store::Database& main, const std::vector<std::int64_t>& ids,
                                        bool keywordEngines, std::string_view templateKey) {
    std::vector<EngineItem> items;
    for (std::int64_t id : ids) {
        const auto row = main.QueryOne("SELECT * FROM engine WHERE id = ?", {id});
        if (!row) {
            continue;
        }
        EngineItem item;
        FillEngineRecord(*row, item.engine, keywordEngines, templateKey);
        item.stateText = engines::EngineStatusText(item.engine.state);
        item.pagesText = PagesText(item.engine, keywordEngines);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace corvane::collect
