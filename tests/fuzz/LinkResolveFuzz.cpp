// Making links absolute against any page address.
#include "FuzzInput.h"
#include "templates/LinkResolve.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // page address, link
    const auto texts = corvane::fuzz::SplitInput(data, size, 2);
    const std::string& page = texts[0];
    const std::string resolved = corvane::ResolveLink(page, texts[1]);
    // Scheme and host never grow beyond the address they come from.
    if (corvane::UrlSiteRoot(page).size() > page.size() ||
        corvane::UrlDirectory(page).size() > page.size()) {
        std::abort();
    }
    corvane::UrlParentDirectory(page);
    corvane::ResolveLink(resolved, texts[1]);
    return 0;
}
