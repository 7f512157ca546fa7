#pragma once

#include "engines/EngineFileLine.h"

#include <filesystem>
#include <string>
#include <string_view>

// The engines that collect the practice site, and the engine files that carry
// them into the data folder.
namespace corvane::practice {

inline constexpr std::string_view kPracticeEngineFile = "practice.cpt";
inline constexpr std::string_view kPracticeKeywordEngineFile = "practice-keyword.cpt";

// The category engine: every list page of every category. baseUrl is the
// site's address ending in "/".
engines::EngineFileRecord PracticeEngine(const std::string& baseUrl);

// The keyword engine over the site's search page.
engines::EngineFileRecord PracticeKeywordEngine(const std::string& baseUrl);

struct PracticeEngineFiles {
    std::filesystem::path category; // practice.cpt
    std::filesystem::path keyword;  // practice-keyword.cpt
};

// Writes both engine files into the folder (created when missing). Throws
// std::runtime_error with the reason when a file cannot be written.
PracticeEngineFiles WritePracticeEngineFiles(const std::filesystem::path& folder,
                                             const std::string& baseUrl);

} // namespace corvane::practice
