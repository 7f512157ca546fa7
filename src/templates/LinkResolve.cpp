/*
 * Makes a page's links absolute by cutting the page address at a slash and joining the link to
 * what is left. ResolveLink picks the cut by the link's prefix: site root, parent directory or
 * directory. Nothing is normalised, so "./" or a second "../" stays in the result.
 */
#include "templates/LinkResolve.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace corvane {
namespace {

// Where the search for the end of the host starts: after "://" of a scheme,
// else at the eighth character (the length of "http://").
std::size_t HostSearchStart(std::string_view address) {
    constexpr std::size_t kHttpPrefixLength = 7;
    const std::size_t scheme = address.find("://");
    const bool hasScheme = scheme != std::string_view::npos && scheme > 0 &&
                           std::all_of(address.begin(), address.begin() + scheme, [](char c) {
                               return std::isalpha(static_cast<unsigned char>(c)) != 0;
                           });
    return hasScheme ? scheme + 3 : kHttpPrefixLength;
}

} // namespace

std::string ResolveLink(std::string_view pageAddress, std::string_view link) {
    if (StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://")) {
        return std::string(link);
    }
    // Must be tested before "/", which also matches these links.
    if (link.starts_with("//")) {
        const std::string_view scheme =
            StartsWithNoCase(pageAddress, "https:") ? "https:" : "http:";
        return std::string(scheme) + std::string(link);
    }
    // The site root has no closing slash; the link brings its own.
    if (link.starts_with("/")) {
        return UrlSiteRoot(pageAddress) + std::string(link);
    }
    if (link.starts_with("../")) {
        return UrlParentDirectory(pageAddress) + std::string(link.substr(3));
    }
    return UrlDirectory(pageAddress) + std::string(link);
}

std::string UrlDirectory(std::string_view address) {
    const std::size_t slash = address.rfind('/');
    return slash == std::string_view::npos ? std::string()
                                           : std::string(address.substr(0, slash + 1));
}

std::string UrlParentDirectory(std::string_view address) {
    const std::string directory = UrlDirectory(address);
    if (directory.empty()) {
        return directory;
    }
    // The closing slash is left off so that the search finds the one before it.
    std::string parent = UrlDirectory(std::string_view(directory).substr(0, directory.size() - 1));
    // "../" at the top of a site stays at the top instead of cutting off the host.
    const std::string root = UrlSiteRoot(address) + "/";
    return parent.size() < root.size() && directory.starts_with(root) ? root : parent;
}

std::string UrlSiteRoot(std::string_view address) {
    const std::size_t start = HostSearchStart(address);
    if (address.size() <= start) {
        return std::string(address);
    }
    const std::size_t slash = address.find('/', start);
    return std::string(slash == std::string_view::npos ? address : address.substr(0, slash));
}

} // namespace corvane
