#pragma once

#include <memory>

/// A value that few objects of a kind have, kept on the heap so that the others stay small. A document holds every
/// object of its pages until it ends; a pointer costs each of them 8 bytes where the value would cost all of its own.
///
/// It reads as `T{}` while unset, is made on the first `edit`, and is copied with its holder.
template <typename T>
class woxSideValue {
public:
    woxSideValue() = default;
    woxSideValue(const woxSideValue& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    woxSideValue(woxSideValue&&) noexcept = default;
    woxSideValue& operator=(const woxSideValue& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    woxSideValue& operator=(woxSideValue&&) noexcept = default;

    const T& get() const { return value_ ? *value_ : unset(); }
    T& edit() {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }
    void reset() { value_.reset(); }

private:
    static const T& unset() {
        static const T kUnset{};
        return kUnset;
    }

    std::unique_ptr<T> value_;
};
