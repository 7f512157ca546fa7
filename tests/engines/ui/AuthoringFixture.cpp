/*
 * Opens a data folder inside the fixture's temporary directory, throws with the reported detail if
 * no store results, then loads the settings through that store.
 */
#include "AuthoringFixture.h"

#include "store/DataFolder.h"

#include <stdexcept>

namespace corvane::engines::ui::test {

AuthoringFixture::AuthoringFixture() {
    store::OpenResult opened = store::OpenDataFolder(dir_.Path());
    if (!opened.store) {
        throw std::runtime_error("test data folder not created: " + opened.detail);
    }
    store_ = std::move(opened.store);
    settings_ = store::LoadSettings(store_->Cominfo());
}

} // namespace corvane::engines::ui::test
