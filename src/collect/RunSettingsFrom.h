#pragma once

#include "collect/MainThread.h"
#include "store/Settings.h"

// What a run takes from the settings; every host (the window, corvane-cli)
// builds it the same way (its downloads: collect/FetchSettings.h).
namespace corvane::collect {

// debugPages: debug lines with whole pages (it implies debug).
RunSettings RunSettingsFrom(const store::Settings& settings, bool debug, bool debugPages = false);

} // namespace corvane::collect
