#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Memory-hungry hostile cases run in a child process under a memory limit,
// so that a regression fails its test instead of exhausting the machine.
namespace corvane::test {

// Sanitizer builds reserve terabytes of address space up front, so an
// address-space limit cannot be used there; such tests then rely on their
// checks of what was kept (and on inputs a sanitizer build can afford).
bool AddressSpaceLimitUsable();

// Caps this process's address space at what it has mapped now plus
// extraBytes; does nothing where the limit is unusable.
void LimitAddressSpace(std::size_t extraBytes);

// Under LimitAddressSpace(extraBytes), runs check, which returns what went
// wrong (empty when all is well); ends the process with 0 when all is well,
// else prints the problem and ends with 1. A failed allocation ends it too.
[[noreturn]] void RunWithinMemory(std::size_t extraBytes,
                                  const std::function<std::string()>& check);

} // namespace corvane::test

// Runs the check (a callable returning std::string, empty for success) in a
// re-executed child of the test binary, under the memory limit.
#define CORVANE_EXPECT_WITHIN_MEMORY(extraBytes, ...)                                              \
    do {                                                                                           \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                            \
        EXPECT_EXIT(::corvane::test::RunWithinMemory((extraBytes), (__VA_ARGS__)),                 \
                    ::testing::ExitedWithCode(0), "");                                             \
    } while (false)
