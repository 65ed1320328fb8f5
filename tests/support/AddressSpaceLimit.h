#pragma once

#include <sys/resource.h>

namespace test {

/// While it lives, the programs that this process starts may map no more than `bytes` of memory, as `ulimit -v`
/// gives them: memory that runs out on a machine of any size. The address sanitizer maps far more than any limit
/// that shows the fault, so its tests skip what takes one.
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

}  // namespace test
