#pragma once

#include "engines/PageFetch.h"

#include <memory>

namespace corvane {
class FetchSession;
}
namespace corvane::store {
class DataStore;
struct Settings;
} // namespace corvane::store

namespace corvane::engines::ui {

// What the authoring windows work with: the data folder's databases, the
// settings loaded at start-up and the main window's debug switch.
struct AuthoringContext {
    store::DataStore& store;
    const store::Settings& settings;
    bool debugMode = false;
};

// A download session under the settings (time-out, proxy, the data folder's
// cookie store) for one window; cancel it before the window goes.
std::unique_ptr<FetchSession> MakeFetchSession(const AuthoringContext& context);

// The session's plain and Referer downloads.
PageFetch FetchThrough(const FetchSession& session);

} // namespace corvane::engines::ui
