#include "base/PrivateFile.h"
#include "support/ScopedNoWriteOverride.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ScopedUmask;
using test::TempDir;
using test::WriteFileBytes;

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

fs::perms ModeOf(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(PrivateFileTest, ReplacingWritesAPrivateFileAndNeverFollowsALink) {
    const ScopedUmask loosest(0);
    TempDir dir;
    WriteFileBytes(dir / "precious.txt", "the user's own text");
    WriteFileBytes(dir / "old.txt", "old side file");
    fs::permissions(dir / "old.txt", fs::perms::all);
    fs::create_symlink(dir / "precious.txt", dir / "link.txt");

    for (const char* name : {"new.txt", "old.txt", "link.txt"}) {
        ReplaceFileContents(dir / name, std::string("written ") + name);
        EXPECT_FALSE(fs::is_symlink(dir / name)) << name;
        EXPECT_EQ(ReadFileBytes(dir / name), std::string("written ") + name);
        EXPECT_EQ(ModeOf(dir / name), kOwnerReadWrite) << name;
    }
    EXPECT_EQ(ReadFileBytes(dir / "precious.txt"), "the user's own text");
    // No temporary file stays behind.
    EXPECT_EQ(Names(dir.Path()),
              (std::set<std::string>{"precious.txt", "old.txt", "link.txt", "new.txt"}));

    try {
        ReplaceFileContents(dir / "no" / "side.txt", "x");
        ADD_FAILURE() << "a missing folder must fail";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((dir / "no" / "side.txt").string()),
                  std::string::npos)
            << error.what();
    }
}

TEST(PrivateFileTest, NewFoldersAndFilesAreOwnerOnlyWhateverTheUmask) {
    const ScopedUmask loosest(0);
    TempDir dir;
    const fs::path folder = dir / "a" / "data";
    CreatePrivateFolder(folder);
    EXPECT_EQ(ModeOf(folder), fs::perms::owner_all);

    CreatePrivateFile(folder / "main.db");
    EXPECT_EQ(ModeOf(folder / "main.db"), kOwnerReadWrite);
    EXPECT_THROW(CreatePrivateFile(folder / "main.db"), std::runtime_error);

    // An old log under a looser mode becomes private; a link is refused.
    WriteFileBytes(folder / "log", "line 1\n");
    fs::permissions(folder / "log", fs::perms::all);
    const int fd = OpenPrivateAppend(folder / "log");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "line 2\n", 7), 7);
    ::close(fd);
    EXPECT_EQ(ReadFileBytes(folder / "log"), "line 1\nline 2\n");
    EXPECT_EQ(ModeOf(folder / "log"), kOwnerReadWrite);

    WriteFileBytes(dir / "precious.txt", "kept");
    fs::permissions(dir / "precious.txt", fs::perms::all);
    fs::create_symlink(dir / "precious.txt", folder / "linked.log");
    EXPECT_LT(OpenPrivateAppend(folder / "linked.log"), 0);
    EXPECT_THROW(CreatePrivateFile(folder / "linked.log"), std::runtime_error);
    EXPECT_EQ(ReadFileBytes(dir / "precious.txt"), "kept");
    EXPECT_EQ(ModeOf(dir / "precious.txt"), fs::perms::all);
}

TEST(PrivateFileTest, MayWriteFollowsThePermissionsEvenForRoot) {
    TempDir dir;
    WriteFileBytes(dir / "file", "x");
    const test::ScopedNoWriteOverride asAnyUser;
    EXPECT_TRUE(MayWrite(dir.Path()));
    EXPECT_TRUE(MayWrite(dir / "file"));
    fs::permissions(dir / "file", fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    EXPECT_FALSE(MayWrite(dir.Path()));
    EXPECT_FALSE(MayWrite(dir / "file"));
    EXPECT_FALSE(MayWrite(dir / "missing"));
    fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::replace);
}

} // namespace
} // namespace corvane
