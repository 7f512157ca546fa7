#include "store/SettingKeys.h"

#include "base/AsciiText.h"

#include "engines/TemplateKey.h"
#include "templates/GbkCodec.h"

#include <algorithm>
#include <array>

namespace corvane::store {
namespace {

// tipleft defaults to a position computed from the screen by the tip window.
// The built-in mail account is empty until someone configures it; the own
// account's password lives in the system keyring, never in this table.
constexpr std::array kSettings = {
    SettingKey{"SoftVer", "3.4"},
    SettingKey{"MaxThread", "10"},
    SettingKey{"MaxSearch", "5"},
    SettingKey{"ListAhead", "2"},
    SettingKey{"ClaimTimeout", "60"},
    SettingKey{"AutoSave", "2"},
    SettingKey{"MaxPerPage", "200"},
    SettingKey{"SearchTimeOut", "30"},
    SettingKey{"MaxPageKB", "10240"},
    SettingKey{"QYSLXZ", "0"},
    SettingKey{"SearchSLXZ", "100"},
    SettingKey{"SearchTopSecond", "20"},
    SettingKey{"Pory", "0"},
    SettingKey{"PoryAddress", ""},
    SettingKey{"PoryPort", ""},
    SettingKey{"AutoStart", "0"},
    SettingKey{"AutoGJTX", "0"},
    SettingKey{"AutoGJIndex", "0"},
    SettingKey{"TeskAuto", "0"},
    SettingKey{"TeskStartTime", "5:00:00"},
    SettingKey{"TeskAutoEnd", "0"},
    SettingKey{"TeskEndTime", "5:00:00"},
    SettingKey{"TeskAutoZone", "1,2,3,4,5,6,7,"},
    SettingKey{"TeskEngineId", ""},
    SettingKey{"lastKey", ""},
    SettingKey{"ExportFormat", "<邮件地址>"},
    SettingKey{"gl", "0"},
    SettingKey{"glbz", "0"},
    SettingKey{"glstring", ""},
    SettingKey{"HitIndex", "0"},
    SettingKey{"ShowHint", ""},
    SettingKey{"tipleft", ""},
    SettingKey{"tipTop", "10"},
    SettingKey{"fontcolor", ""},
    SettingKey{"pagecs", ""},
    SettingKey{"maxpagecs", ""},
    SettingKey{"yhSMailUser", ""},
    SettingKey{"yhSMailHost", ""},
    SettingKey{"yhSMailType", "0"},
    SettingKey{"yhSMailPort", "25"},
    SettingKey{"yhSMailPlain", "0"},
    SettingKey{"xtSMailHost", ""},
    SettingKey{"xtSMailUser", ""},
    SettingKey{"xtSMailPass", ""},
    SettingKey{"xtSMailFrom", ""},
    SettingKey{"xtSMailPort", "25"},
    // Address of the version service; empty: the program never asks.
    SettingKey{"UpdateServer", ""},
    // The two public pages of the online indicator, comma-separated; empty:
    // no check is made.
    SettingKey{"OnlineCheckPages", "http://www.baidu.com/,http://www.qq.com/"},
    SettingKey{kTemplateKeySetting, kDefaultTemplateKey},
    SettingKey{kMainDbPasswordSetting, "k7m2q9x4w1rz"},
    SettingKey{kCominfoDbPasswordSetting, "p3v8n6t2y5j"},
};

} // namespace

std::span<const SettingKey> KnownSettings() {
    return kSettings;
}

std::optional<std::string> BuiltInDefault(std::string_view key) {
    const auto* found = std::ranges::find_if(
        kSettings, [key](const SettingKey& setting) { return EqualsNoCase(setting.name, key); });
    if (found == kSettings.end()) {
        return std::nullopt;
    }
    return Utf8ToGbk(found->defaultValue);
}

} // namespace corvane::store
