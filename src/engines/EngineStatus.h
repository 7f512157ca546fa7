#pragma once

#include <string>

namespace corvane::engines {

// Engine state codes (column zt).
inline constexpr int kStateWaiting = 0;
inline constexpr int kStateSearching = 1;
inline constexpr int kStatePaused = 2;
inline constexpr int kStateDone = 3;

// The state column text (GBK) for a code; empty outside 0-3.
std::string EngineStatusText(int code);

} // namespace corvane::engines
