#pragma once

#include "collect/MainThread.h"

namespace corvane {
class FetchSession;
}

namespace corvane::collect {

// Downloads of a run through the fetch layer; the session must outlive the run.
Downloader NetworkDownloader(const FetchSession& session);

} // namespace corvane::collect
