#pragma once

#include <concepts>
#include <memory>
#include <utility>

namespace wox {

/// The reference-counted base of the library's objects. Containers hold their children by `Ref`, and so do callers
/// while they build one; operations take plain pointers to objects that came from `make`.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // None of these destroys the object.
    void setReferenceCount(int count) { referenceCount_ = count; }
    int getReferenceCount() const { return referenceCount_; }
    int incrementReferenceCount(int count) { return referenceCount_ += count; }
    int decrementReferenceCount(int count) { return referenceCount_ -= count; }

    /// Gives up one reference, and destroys the object with its last.
    static void release(Object* object);

private:
    int referenceCount_ = 0;
};

/// One reference to an object. It converts to the plain pointer: `page->addText(make<Text>(...))`.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : object_(object), counted_(object) {
        if (counted_) counted_->incrementReferenceCount(1);
    }
    Ref(const Ref& other) : object_(other.object_), counted_(other.counted_) {
        if (counted_) counted_->incrementReferenceCount(1);
    }
    Ref(Ref&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)), counted_(std::exchange(other.counted_, nullptr)) {}
    template <std::derived_from<T> U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    ~Ref() {
        if (counted_) Object::release(counted_);
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        std::swap(counted_, other.counted_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    operator T*() const { return object_; }
    void reset() { *this = Ref(); }

private:
    T* object_ = nullptr;
    Object* counted_ = nullptr;  // kept apart so that a member of this type needs no more than `class T;`
};

template <typename T, typename... Arguments>
Ref<T> make(Arguments&&... arguments) {
    return std::make_unique<T>(std::forward<Arguments>(arguments)...).release();
}

}  // namespace wox
