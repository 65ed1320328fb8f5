#pragma once

// The PDF library is built without exceptions: one that passes through it skips every destructor on the way. Device
// callbacks therefore run their code through `guard`, which keeps the first exception, turns later callbacks into
// no-ops and makes the abort check stop the page; the caller rethrows once the library has returned.

#include <exception>
#include <utility>

class woxDeviceFailure {
public:
    template <typename Callback>
    void guard(Callback&& callback) noexcept {
        if (pending_) return;
        try {
            callback();
        } catch (...) {
            pending_ = std::current_exception();
        }
    }

    bool failed() const { return static_cast<bool>(pending_); }
    void rethrowPending() {
        if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
    }

    /// For the library's abort callback, with the failure store as its data.
    static bool abortCheck(void* failure) { return static_cast<woxDeviceFailure*>(failure)->failed(); }

private:
    std::exception_ptr pending_;
};
