#pragma once

#include <memory>
#include <new>
#include <utility>

/// Throws the text when there is no memory for the object, so that the failure names what could not be made.
template <typename T, typename... Arguments>
std::unique_ptr<T> allocateOrThrow(const char* text, Arguments&&... arguments) {
    try {
        return std::make_unique<T>(std::forward<Arguments>(arguments)...);
    } catch (const std::bad_alloc&) {
        throw text;
    }
}
