#pragma once

#include "collect/MainThread.h"
#include "store/Settings.h"

// What a run takes from the settings; every host (the window, corvane-cli)
// builds it the same way (its downloads: collect/FetchSettings.h).
namespace corvane::collect {

RunSettings RunSettingsFrom(const store::Settings& settings, bool debug);

} // namespace corvane::collect
