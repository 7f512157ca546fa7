/*
 * Caps the address space of the current process and runs a check under that cap, turning the
 * outcome into an exit status. RunWithinMemory first has LimitAddressSpace measure what is mapped
 * and add the allowance, then calls the check. Sanitizer builds skip the cap but still run the
 * check.
 */
#include "support/MemoryLimit.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define CORVANE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVANE_SANITIZED 1
#endif

namespace corvane::test {
namespace {

// The first number in statm is the total mapped size in pages: 1000 pages of 4096 bytes give
// 4096000.
std::size_t MappedBytesNow() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) {
        throw std::runtime_error("cannot read /proc/self/statm");
    }
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

bool AddressSpaceLimitUsable() {
#ifdef CORVANE_SANITIZED
    return false;
#else
    return true;
#endif
}

void LimitAddressSpace(std::size_t extraBytes) {
    if (!AddressSpaceLimitUsable()) {
        return;
    }
    // Soft and hard limit are both set, so an unprivileged process cannot raise the cap again.
    const rlimit limit{MappedBytesNow() + extraBytes, MappedBytesNow() + extraBytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
        throw std::runtime_error("setrlimit(RLIMIT_AS) failed");
    }
}

void RunWithinMemory(std::size_t extraBytes, const std::function<std::string()>& check) {
    std::string problem;
    try {
        LimitAddressSpace(extraBytes);
        problem = check();
    } catch (const std::exception& error) {
        // A std::bad_alloc caused by the cap arrives here and becomes a reported problem.
        problem = std::string("exception: ") + error.what();
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    std::fflush(stderr);
    // No clean-up: threads of the test (its server) are still running.
    ::_exit(problem.empty() ? 0 : 1);
}

} // namespace corvane::test
