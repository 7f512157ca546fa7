#pragma once

#include <sys/stat.h>

namespace corvane::test {

// Sets the process umask while it lives (000 is the loosest a user can have),
// then restores the old one.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

} // namespace corvane::test
