// Opening a data folder whose database was damaged: the opener reports it
// unusable and leaves both files byte for byte, or opens them so the program
// can read its engines and settings. Never a crash.
//
// An input damages a healthy pair of databases made once per process:
//   byte 0      bit 0: which file (main.jdb, cominfo.jdb); bit 1: truncate it
//   bytes 1-4   new length (little-endian, taken modulo the file size + 1), when truncating
//   then        patches: 4-byte offset (modulo the file size), 1-byte length, the bytes
#include "FuzzInput.h"
#include "engines/EngineList.h"
#include "store/DataFolder.h"
#include "store/Settings.h"
#include "support/TempDir.h"

#include <filesystem>

namespace {

using corvane::fuzz::Require;

namespace fs = std::filesystem;
using corvane::test::ReadFileBytes;
using corvane::test::WriteFileBytes;

struct Healthy {
    std::string main;
    std::string cominfo;
};

const fs::path& WorkFolder() {
    static const corvane::test::TempDir dir;
    return dir.Path();
}

const Healthy& HealthyFiles() {
    static const Healthy healthy = [] {
        const fs::path folder = WorkFolder() / "healthy";
        auto made = corvane::store::OpenDataFolder(folder);
        Require(made.status == corvane::store::OpenStatus::Created);
        made.store.reset();
        return Healthy{ReadFileBytes(folder / corvane::store::kMainFile),
                       ReadFileBytes(folder / corvane::store::kCominfoFile)};
    }();
    return healthy;
}

class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    std::uint8_t Byte() { return AtEnd() ? 0 : data_[pos_++]; }
    std::uint32_t Word() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<std::uint32_t>(Byte()) << shift;
        }
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::string Damage(std::string file, InputReader& input, bool truncate) {
    if (truncate) {
        file.resize(input.Word() % (file.size() + 1));
    }
    while (!input.AtEnd() && !file.empty()) {
        std::size_t at = input.Word() % file.size();
        for (std::uint8_t n = input.Byte(); n > 0 && at < file.size(); --n, ++at) {
            file[at] = static_cast<char>(input.Byte());
        }
    }
    return file;
}

// What a program reads first once the folder is open; a damaged table may
// refuse with DbError.
void ReadWhatStartUpReads(corvane::store::DataStore& store) {
    try {
        corvane::store::LoadSettings(store.Cominfo());
        corvane::engines::ListAllEngines(store.Main());
    } catch (const corvane::store::DbError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace store = corvane::store;
    const Healthy& healthy = HealthyFiles();
    InputReader input(data, size);
    const std::uint8_t flags = input.Byte();
    const bool damageMain = (flags & 1) == 0;
    const std::string main = damageMain ? Damage(healthy.main, input, flags & 2) : healthy.main;
    const std::string cominfo =
        damageMain ? healthy.cominfo : Damage(healthy.cominfo, input, flags & 2);

    const fs::path folder = WorkFolder() / "case";
    fs::remove_all(folder);
    fs::create_directory(folder);
    WriteFileBytes(folder / store::kMainFile, main);
    WriteFileBytes(folder / store::kCominfoFile, cominfo);

    auto result = store::OpenDataFolder(folder);
    Require(result.status == store::OpenStatus::Opened ||
            result.status == store::OpenStatus::Unusable);
    if (result.store) {
        ReadWhatStartUpReads(*result.store);
        return 0;
    }
    Require(!result.detail.empty());
    Require(ReadFileBytes(folder / store::kMainFile) == main);
    Require(ReadFileBytes(folder / store::kCominfoFile) == cominfo);
    return 0;
}
