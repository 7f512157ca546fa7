#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Every key of the settings table XTCS with its built-in default.
namespace corvane::store {

struct SettingKey {
    std::string_view name;
    std::string_view defaultValue; // UTF-8 as written here; BuiltInDefault gives GBK
};

std::span<const SettingKey> KnownSettings();

// The default of a known key (GBK), compared without regard to case as the
// table does; nullopt for a key this program does not know.
std::optional<std::string> BuiltInDefault(std::string_view key);

// Keys of values that used to be compiled in and are settings now.
inline constexpr std::string_view kTemplateKeySetting = "TemplateKey";
inline constexpr std::string_view kMainDbPasswordSetting = "MainDbPassword";
inline constexpr std::string_view kCominfoDbPasswordSetting = "CominfoDbPassword";

} // namespace corvane::store
