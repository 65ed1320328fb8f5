#pragma once

#include <memory>

#include "deplibs/wox/common/woxDLinkedList.h"

namespace de::tarn::utils {

template <typename T>
class DNode : public woxDNode<T, DNode<T>> {
public:
    using woxDNode<T, DNode>::woxDNode;
};

/// An owning list deletes its elements.
struct ListTraits {
    static constexpr const char* kInsertVerb = "delete";  // One message serves both operations.

    template <typename T>
    static void acquire(T*) {}

    template <typename T>
    static void release(T* element) {
        std::default_delete<T>()(element);
    }
};

/// The list of the metadata and font resource models. See `woxDLinkedList` for its operations.
template <typename T>
class DLinkedList : public woxDLinkedList<T, DNode<T>, ListTraits> {
public:
    using woxDLinkedList<T, DNode<T>, ListTraits>::woxDLinkedList;
};

}  // namespace de::tarn::utils
