#pragma once

#include <filesystem>

namespace corvane::tools {

// A file written under a temporary name beside its target and moved into
// place only by Commit, so a failed or stopped export never leaves a
// half-written file, nor removes the file it was to replace.
class PendingFile {
public:
    // Creates the empty temporary file; throws ToolsError when the folder
    // cannot take it.
    explicit PendingFile(std::filesystem::path target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TempPath() const { return temp_; }

    // Replaces the target with the temporary file. Throws ToolsError.
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    bool committed_ = false;
};

} // namespace corvane::tools
