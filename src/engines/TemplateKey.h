#pragma once

#include <string_view>

namespace corvane {

// Default key of the enciphered company-name template. Only the first 8
// characters form the DES key. It must never change once engines are stored:
// every stored value is readable only with the key that wrote it. The store
// keeps the key as a setting with this value as its default.
inline constexpr std::string_view kDefaultTemplateKey = "5C3A91E07B24D6F8";

} // namespace corvane
