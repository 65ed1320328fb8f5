#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

template <auto Release>
struct woxReleaseWith {
    template <typename T>
    void operator()(T* resource) const {
        Release(resource);
    }
};

/// Owns a resource of a C library: `woxHandle<TIFF, TIFFClose>`.
template <typename T, auto Release>
using woxHandle = std::unique_ptr<T, woxReleaseWith<Release>>;

/// A file that was written to is closed by hand, `std::fclose(file.release())`, since the close can fail.
using woxFileHandle = woxHandle<std::FILE, std::fclose>;

template <typename T>
using woxMallocHandle = woxHandle<T, std::free>;

/// Runs an action, which must not throw, on every way out of a scope.
template <typename Action>
class [[nodiscard]] woxScopeExit {
public:
    explicit woxScopeExit(Action action) : action_(std::move(action)) {}
    woxScopeExit(const woxScopeExit&) = delete;
    woxScopeExit& operator=(const woxScopeExit&) = delete;
    ~woxScopeExit() {
        if (armed_) action_();
    }

    void dismiss() { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};
