#pragma once

#include <memory>
#include <type_traits>

#include "deplibs/wox/common/woxDLinkedList.h"
#include "deplibs/wox/libafp/General/Object.h"

namespace wox {

template <typename T>
class DNode : public woxDNode<T, DNode<T>> {
public:
    using woxDNode<T, DNode>::woxDNode;
};

/// A library `Object` is owned by holding a reference, and anything else outright.
struct ListTraits {
    static constexpr const char* kInsertVerb = "insert";

    template <typename T>
    static void acquire(T* element) {
        if constexpr (std::is_base_of_v<Object, T>) element->incrementReferenceCount(1);
    }

    template <typename T>
    static void release(T* element) {
        if constexpr (std::is_base_of_v<Object, T>) {
            Object::release(element);
        } else {
            std::default_delete<T>()(element);
        }
    }
};

/// The library's list, whose nodes stay put: a container resumes writing at one. Change its delete-info mode only
/// while it is empty.
template <typename T>
class DLinkedList : public woxDLinkedList<T, DNode<T>, ListTraits> {
public:
    using woxDLinkedList<T, DNode<T>, ListTraits>::woxDLinkedList;
};

}  // namespace wox
