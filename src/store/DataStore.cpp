#include "store/DataStore.h"

namespace corvane::store {

DataStore::DataStore(std::filesystem::path folder, std::unique_ptr<Database> main,
                     std::unique_ptr<Database> cominfo)
    : folder_(std::move(folder)), main_(std::move(main)), cominfo_(std::move(cominfo)) {
    // Collected companies are never only in the system's cache once saved.
    cominfo_->MakeCommitsDurable();
}

std::int64_t DataStore::NextId(std::string_view table, std::string_view column) {
    return main_->NextId(table, column);
}

std::int64_t DataStore::NextCominfoId(std::string_view table, std::string_view column) {
    return cominfo_->NextId(table, column);
}

} // namespace corvane::store
