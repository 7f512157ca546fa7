#pragma once

#include <string_view>

// The files of data/, compiled into the program (UTF-8 as in the repository).
namespace corvane::store::embedded {

extern const std::string_view kSchemaMain;
extern const std::string_view kSchemaCominfo;
extern const std::string_view kInstallMain;
extern const std::string_view kInstallCominfo;
extern const std::string_view kHintText;

} // namespace corvane::store::embedded
