#pragma once

#include <filesystem>
#include <string_view>

// Files of the data folder hold the user's collected data, site logins and
// logs: only the user may read them, whatever the umask. A side file is
// replaced as a whole through a temporary file beside it, so a symbolic link
// planted under its name is replaced, never followed, and a crash leaves the
// old text or the new, never half of one.
namespace corvane {

// Writes bytes to a temporary file in the file's folder (mode 0600), then
// renames it over the name. Throws std::runtime_error naming the file and
// the reason.
void ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

// Creates the folder (and missing parents), the folder itself with mode
// 0700; an existing folder is left as it is. Throws std::filesystem_error.
void CreatePrivateFolder(const std::filesystem::path& folder);

// Creates a new empty file with mode 0600; fails when anything, a link
// included, is already there. Throws std::runtime_error.
void CreatePrivateFile(const std::filesystem::path& file);

// Opens a file for appending, created with mode 0600 when missing; a symbolic
// link under the name is refused. Returns the descriptor, or -1 with errno set.
int OpenPrivateAppend(const std::filesystem::path& file);

// Whether this process may write the file or folder, judged by its effective
// user and capabilities (a read-only mount included).
bool MayWrite(const std::filesystem::path& path);

} // namespace corvane
