#pragma once

namespace corvane {

// Initialises libcurl once per process; throws std::runtime_error when it cannot.
void InitCurlOnce();

} // namespace corvane
