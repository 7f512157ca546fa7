/*
 * Maps an engine state code to its GBK caption.
 */
#include "engines/EngineStatus.h"

#include "templates/GbkCodec.h"

#include <array>

namespace corvane::engines {

std::string EngineStatusText(int code) {
    // Indexed by code, so the texts must stay in the order of the kState constants.
    static const std::array<std::string, 4> kTexts = {Utf8ToGbk("待搜索"), Utf8ToGbk("搜索中"),
                                                      Utf8ToGbk("搜索暂停"), Utf8ToGbk("搜索完成")};
    if (code < kStateWaiting || code > kStateDone) {
        return {};
    }
    return kTexts[static_cast<std::size_t>(code)];
}

} // namespace corvane::engines
