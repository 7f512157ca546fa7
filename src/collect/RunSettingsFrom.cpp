/*
 * Copies the stored settings a run needs into a fresh RunSettings under the run's own field names,
 * builds the search filter from three of them, and takes both debug flags from the caller.
 */
#include "collect/RunSettingsFrom.h"

namespace corvane::collect {

RunSettings RunSettingsFrom(const store::Settings& settings, bool debug, bool debugPages) {
    RunSettings run;
    run.maxThread = settings.maxThread;
    run.maxSearch = settings.maxSearch;
    run.listAhead = settings.listAhead;
    run.claimTimeout = settings.claimTimeout;
    run.autoSaveCount = settings.autoSaveCount;
    run.pauseOn = settings.qyslxz;
    run.pauseEvery = settings.searchSLXZ;
    run.pauseSeconds = settings.searchTopSecond;
    run.filter = SearchFilter(settings.gl, settings.glbz, settings.glstring);
    run.debug = debug || debugPages;
    run.debugPages = debugPages;
    return run;
}

} // namespace corvane::collect
