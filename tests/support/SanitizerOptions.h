#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace test {

/// While it lives, the programs that this process starts run under these AddressSanitizer options as well as those
/// it inherited, which a later option of the same name overrides. A program built without the sanitizer ignores them.
class SanitizerOptions {
public:
    explicit SanitizerOptions(std::string_view added) {
        if (const char* const inherited = std::getenv(kVariable)) inherited_ = inherited;
        std::string options = inherited_.value_or("");
        if (!options.empty()) options += ':';
        options += added;
        setenv(kVariable, options.c_str(), 1);
    }
    SanitizerOptions(const SanitizerOptions&) = delete;
    SanitizerOptions& operator=(const SanitizerOptions&) = delete;
    ~SanitizerOptions() {
        if (inherited_) {
            setenv(kVariable, inherited_->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }

private:
    static constexpr const char* kVariable = "ASAN_OPTIONS";
    std::optional<std::string> inherited_;
};

/// AddressSanitizer holds freed memory back unless told to give it up at once: while this lives, the runs that a
/// test starts inherit that setting, so that their peaks are those of the program.
class FreedMemoryGivenUp {
#if defined(__SANITIZE_ADDRESS__)
    SanitizerOptions options_{"quarantine_size_mb=0:thread_local_quarantine_size_kb=0"};
#endif
};

}  // namespace test
