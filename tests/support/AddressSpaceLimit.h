#pragma once

#include <sys/resource.h>

#include "tests/support/SanitizerOptions.h"

namespace test {

/// While it lives, the programs that this process starts may map no more than `bytes` of memory, as `ulimit -v`
/// gives them: memory that runs out on a machine of any size. The address sanitizer maps far more than any limit
/// that shows the fault.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes) {
        getrlimit(RLIMIT_AS, &saved_);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_AS, &limit);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

/// While it lives, the programs that this process starts are held to `bytes` of address space, so that a run that
/// needs more fails where the test sees it. Under the address sanitizer, whose shadow alone maps terabytes, they are
/// not limited but give freed memory up at once, so that a test can hold the bound by their peak instead
/// (`peakBoundKilobytes`).
class RunMemoryBound {
public:
    explicit RunMemoryBound([[maybe_unused]] rlim_t bytes)
#if !defined(__SANITIZE_ADDRESS__)
        : limit_(bytes)
#endif
    {
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    FreedMemoryGivenUp givenUp_;
#else
    AddressSpaceLimit limit_;
#endif
};

}  // namespace test
