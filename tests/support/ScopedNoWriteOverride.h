#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace corvane::test {

// Root (CI runs as root) writes wherever it likes: CAP_DAC_OVERRIDE passes
// over the permission bits. While this lives the calling thread works without
// it, so a folder made read-only is read-only to the code under test as well.
// Capabilities belong to a thread: run the code under test on this one.
class ScopedNoWriteOverride {
public:
    ScopedNoWriteOverride() {
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~ScopedNoWriteOverride() {
        if (active_) {
            syscall(SYS_capset, &header_, saved_);
        }
    }
    ScopedNoWriteOverride(const ScopedNoWriteOverride&) = delete;
    ScopedNoWriteOverride& operator=(const ScopedNoWriteOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};

} // namespace corvane::test
