#pragma once

#include <string>
#include <string_view>

// Making links found on pages absolute, by plain text rules on the address.
namespace corvane {

// The link made absolute against the address of the page it was found on.
// "http://" and "https://" links (any letter case) are already absolute; "//host"
// takes the page's scheme; "/x" goes to the site root; one leading "../" goes
// one directory up; anything else is appended to the page's directory.
std::string ResolveLink(std::string_view pageAddress, std::string_view link);

// The address up to and including its last "/"; empty when it has none.
std::string UrlDirectory(std::string_view address);

// The directory above UrlDirectory(address), ending with "/"; never above the site root.
std::string UrlParentDirectory(std::string_view address);

// Scheme and host: the address before the first "/" after the scheme's "://"
// (or at or after its eighth character when it has no scheme); the whole
// address when there is no such "/".
std::string UrlSiteRoot(std::string_view address);

} // namespace corvane
