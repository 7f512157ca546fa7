/*
 * Returns folders fixed at compile time by macros as paths, and loads pages from the shared one,
 * converting their UTF-8 bytes to GBK.
 */
#include "support/TestPaths.h"

#include "support/TempDir.h"
#include "templates/GbkCodec.h"

namespace corvane::test {

std::filesystem::path FixturesDir() {
    return CORVANE_FIXTURES_DIR;
}

std::filesystem::path SharedTestdataDir() {
    return CORVANE_SHARED_TESTDATA_DIR;
}

std::filesystem::path BinDir() {
    return CORVANE_BIN_DIR;
}

std::string RealPageAsGbk(std::string_view relativePath) {
    return Utf8ToGbk(ReadFileBytes(SharedTestdataDir() / "real-sites" / relativePath));
}

} // namespace corvane::test
